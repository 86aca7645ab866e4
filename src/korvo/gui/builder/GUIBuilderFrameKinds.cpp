/*
 * Makes the windows for the frame and modal frame elements. Style and close action are read first,
 * because the window's constructor takes them. Resizability, opacity and the shape mask are then
 * set on the finished window by finishFrame, which both makers share. The shape mask comes from
 * the details of the element, the rest from its own attributes.
 */
#include "GUIBuilderKinds.h"

#include "korvo/SystemExitAction.h"
#include "korvo/gui/image/ImageManager.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "korvo/gui/window/CModalFrameWindow.h"
#include "korvo/gui/window/CWindowShapeMask.h"

#include <vector>

namespace korvo::gui {

namespace {

// What a frame is made with.
struct SFrameArguments {
    int32_t style;
    // Null unless closeaction is "exit" in any letter case.
    P<IAction> closeAction;

    // Only "blank", in any letter case, selects the blank style; an absent or different value
    // gives the normal one.
    explicit SFrameArguments(const CLayoutElement& element)
        : style(element.getLowerCaseText("style").equals(String::fromLatin1Literal("blank")) ? frameStyleBlank
                                                                                             : frameStyleNormal)
    {
        if (element.getLowerCaseText("closeaction").equals(String::fromLatin1Literal("exit")))
            closeAction = adopt(new CSystemExitAction());
    }
};

// The mask of the first `shape` of the details, null without one.
P<IWindowShapeMask> shapeMaskOf(IComponentBuild& build)
{
    const CLayoutElement details = build.getDetails();
    if (details.isNull())
        return nullptr;
    const std::vector<CLayoutElement> shapes = build.findChildren(details, "shape");
    if (shapes.empty())
        return nullptr;
    // Further shape elements are ignored.
    const CLayoutElement& shape = shapes.front();
    const P<IImage> image = mustLoadImage(build.resolveURI(shape.getText("image")).get(), nullptr, false);
    SInsets margins;
    const std::vector<CLayoutElement> scaleMargins = build.findChildren(shape, "scaleMargins");
    if (!scaleMargins.empty()) {
        const CLayoutElement& first = scaleMargins.front();
        // The order is left, top, right, bottom, and a side not given is 0: left="4" right="6"
        // gives {4, 0, 6, 0}.
        margins = {first.getInt("left", 0), first.getInt("top", 0), first.getInt("right", 0),
                   first.getInt("bottom", 0)};
    }
    return adopt(new CWindowShapeMask(image.get(), shape.getNumber("alphathreshold", 0.5),
                                      shape.getBool("adapttowindowsize", false), margins));
}

// The settings every frame kind reads after it is made.
SMadeElement finishFrame(const P<CFrameWindow>& frame, IComponentBuild& build)
{
    // Three outcomes: "true" and "false" set the flag, while an absent or different value leaves
    // what the window's constructor chose.
    const String resizable = build.getElement().getLowerCaseText("resizable");
    if (resizable.equals(String::fromLatin1Literal("true")))
        frame->setResizable(true);
    else if (resizable.equals(String::fromLatin1Literal("false")))
        frame->setResizable(false);
    // Set in any case; an absent or unreadable opacity gives 1.0.
    frame->setOpacity(build.getElement().getNumber("opacity", 1.0));
    if (const P<IWindowShapeMask> mask = shapeMaskOf(build))
        frame->setShapeMask(mask.get());
    return SMadeElement::component(frame);
}

}

SMadeElement makeFrameElement(IComponentBuild& build)
{
    // The close action is handed on as a raw pointer, so this object has to live until the
    // constructor has run.
    const SFrameArguments arguments(build.getElement());
    return finishFrame(adopt(new CFrameWindow(arguments.style, String::emptyUTF8(), arguments.closeAction.get(),
                                              build.getProperties(), nullptr)),
                       build);
}

// Differs from the plain frame only in the window class; finishFrame takes the result as a
// CFrameWindow.
SMadeElement makeModalFrameElement(IComponentBuild& build)
{
    const SFrameArguments arguments(build.getElement());
    return finishFrame(adopt(new CModalFrameWindow(arguments.style, String::emptyUTF8(), arguments.closeAction.get(),
                                                   build.getProperties(), nullptr)),
                       build);
}

}
