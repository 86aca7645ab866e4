/*
 * Builds the window tree of one layout entry. buildElement finds the maker for an element's name,
 * lets it make a window, group or other layout item through a CElementBuild, applies the common
 * attributes and layout parameters, and recurses through buildChildren. On the way the run
 * collects size links, select groups, the focus order and the default button. buildEntry uses
 * these only after the tree is complete, because their members may be spread over it.
 */
#include "GUIBuildRun.h"

#include "GUIBuilderErrors.h"
#include "GUIBuilderKinds.h"
#include "GUIBuilderSizeLimits.h"
#include "LayoutElementWalker.h"
#include "WidgetKinds.h"
#include "korvo/Cast.h"
#include "korvo/gui/builder/GUIComponentKinds.h"
#include "korvo/gui/builder/LayoutDocument.h"
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/layout/CGrowLayoutSizeLink.h"
#include "korvo/gui/layout/CLayerLayout.h"
#include "korvo/gui/layout/LayoutParams.h"
#include "korvo/gui/widgets/SelectField.h"
#include "korvo/gui/window/CCycleWindowSequence.h"
#include "korvo/gui/window/FrameWindow.h"
#include "korvo/gui/window/ModalFrameWindow.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include <strings.h>

namespace korvo::gui {

namespace {

// The kinds whose controls take the keyboard, in the focus sequence.
bool takesKeyboard(const std::string& kind)
{
    // The comparison is exact, so the kind has to come in lower case, as buildElement passes it.
    for (const char* focusKind : {"button", "imagebutton", "checkbox", "selectfield", "editfield", "editarea",
                                  "sliderbar", "droplist", "cellview"}) {
        if (kind == focusKind)
            return true;
    }
    return false;
}

// A layout file's grow factor as the parameters take it, which refuse
// factors below 0: a negative factor takes no part in sharing out the room
// along the axis, as 0, but stretches its item across the axis, as any
// factor that is not 0 does. Without a grow layout above, neither axis is
// known: it takes no part.
double fileGrowFactor(double factor, bool acrossTheAxis)
{
    if (factor >= 0)
        return factor;
    // A factor of -2 becomes 2 across the axis and 0 along it.
    return acrossTheAxis ? -factor : 0;
}

bool is(const String& text, const char* value)
{
    return text.equals(String::fromLatin1Literal(value));
}

// The layout the `layout` attribute names; "unknownLayout" for other values.
P<ILayout> layoutOf(const CLayoutElement& element)
{
    // A missing attribute means no layout and is no error, unlike a name that is not known.
    if (!element.hasAttribute("layout"))
        return nullptr;
    const String name = element.getLowerCaseText("layout");
    if (is(name, "growhorz"))
        return adopt(new CGrowLayout(growHorizontal));
    if (is(name, "growvert"))
        return adopt(new CGrowLayout(growVertical));
    if (is(name, "layer"))
        return adopt(new CLayerLayout());
    throwUnknownLayout(name);
}

// The window system the attribute names; null for none.
P<IWindowSystem> windowSystemOf(const CLayoutElement& element, const char* attribute)
{
    const char* raw = element.get()->Attribute(attribute);
    // An empty attribute counts as a missing one, while a name that finds no window system is an
    // error.
    if (!raw || !*raw)
        return nullptr;
    const String name = element.getLowerCaseText(attribute);
    P<IWindowSystem> windowSystem = getWindowSystem(name);
    if (!windowSystem)
        throwInvalidWindowSystem(name);
    return windowSystem;
}

// The builder's side of making one element.
class CElementBuild final : public IComponentBuild {
public:
    // The layout is made here, before the kind's maker runs, so an unknown layout name stops the
    // element before any window exists. The element is kept by reference and has to outlive this
    // object.
    CElementBuild(CGUIBuildRun& run, const CLayoutElement& element, IWindow* parentWindow, ILayoutGroup* parentGroup,
                  const IValueList* properties)
        : m_run(run)
        , m_element(element)
        , m_layout(layoutOf(element))
        , m_parentWindow(parentWindow)
        , m_parentGroup(parentGroup)
        , m_properties(properties)
    {
    }

    const CLayoutElement& getElement() const override { return m_element; }
    P<ILayout> getLayout() const override { return m_layout; }
    P<ILayout> makeLayout(const CLayoutElement& element) const override { return layoutOf(element); }
    const IValueList* getProperties() const override { return m_properties; }

    P<IURI> resolveURI(const String& text) const override
    {
        // Null text is taken as empty text. Without a base URI the result stays as the text gives
        // it.
        const P<IURI> uri = makeURI(text.isNull() ? String::emptyUTF8() : text);
        if (const P<IURI> base = m_run.getBuilder().getBaseURI())
            uri->resolve(*base);
        return uri;
    }

    CLayoutElement getDetails() const override
    {
        // The flag is separate from the result because a null element is a valid answer too: an
        // element without details is searched only once.
        if (!m_bDetailsFound) {
            m_details = CLayoutElementWalker(m_run.getBuilder(), m_element).find("details");
            m_bDetailsFound = true;
        }
        return m_details;
    }

    std::vector<CLayoutElement> findChildren(const CLayoutElement& parent, const char* name) const override
    {
        std::vector<CLayoutElement> found;
        CLayoutElementWalker walker(m_run.getBuilder(), parent);
        // Each find goes on behind the previous match, so the children come in the order of the
        // walk.
        for (CLayoutElement child = walker.find(name); !child.isNull(); child = walker.find(name))
            found.push_back(child);
        return found;
    }

    void buildChildren(const CLayoutElement& parent, IWindow* window) override
    {
        // Without a group the children are placed directly in the window.
        m_run.buildChildren(parent, window, nullptr);
    }

    void addToPlace(ILayoutItem* item) override
    {
        // The group comes first, as in buildElement, since it is the closer container when both
        // are given. An entry built without either has no place for an item.
        if (m_parentGroup)
            m_parentGroup->addItem(item, nullptr);
        else if (m_parentWindow)
            m_parentWindow->addItem(item, nullptr);
        else
            throwNeedParent();
    }

    void enterSelectGroup(const String& name, IWindow* field) override { m_run.enterSelectGroup(name, field); }
    void enterDefaultButton(IButton* button) override { m_run.enterDefaultButton(button); }

private:
    CGUIBuildRun& m_run;
    const CLayoutElement& m_element;
    P<ILayout> m_layout;
    IWindow* m_parentWindow;
    ILayoutGroup* m_parentGroup;
    const IValueList* m_properties;
    mutable CLayoutElement m_details;
    mutable bool m_bDetailsFound = false;
};

// Stores every attribute whose name begins with "_" in the window's value
// list, under the rest of the name.
void storeProperties(const CLayoutElement& element, IWindow* window)
{
    for (const TiXmlAttribute* attribute = element.get()->FirstAttribute(); attribute;
         attribute = attribute->Next()) {
        const char* name = attribute->Name();
        if (name[0] != '_')
            continue;
        const String value = layoutText(attribute->Value());
        window->getValueList()->setObject(layoutText(name + 1), P<IBase>(value.get()));
    }
}

// The settings every component takes from its element, after its kind made it.
void applyComponentAttributes(CGUIBuilder& builder, CElementBuild& build, IWindow* window, IWindow* childWindow)
{
    const CLayoutElement& element = build.getElement();
    window->setText(element.getTextPair("text", "textid"));
    applyTextAlignment(element, window);
    CColor color;
    // A colour is set only if the element gives one, so the window otherwise keeps its own.
    if (element.readColor("backcolor", color))
        window->setBackColor(color);
    if (element.readColor("textcolor", color))
        window->setTextColor(color);
    window->setToolTipText(element.getTextPair("tooltiptext", "tooltiptextid"));
    storeProperties(element, window);
    const CLayoutElement details = build.getDetails();
    if (!details.isNull())
        applySizeLimits(builder, window, details);
    window->setWindowSystem(windowSystemOf(element, "windowsystem").get());
    // childWindow is the window itself unless the maker names another one to hold the children.
    // The settings that concern the children, this one and the layout, go there, while the others
    // go to the outer window.
    childWindow->setChildWindowSystem(windowSystemOf(element, "childwindowsystem").get());
    childWindow->setLayout(build.getLayout().get());
}

}

// Appends the member to the group of that key or starts a new one. Groups stay in the order of
// their first member, and members in the order they were entered. Keys are compared exactly, so
// callers pass them in lower case.
void CGUIBuildRun::CNamedGroups::add(const std::string& key, IBase* member)
{
    for (auto& [groupName, members] : m_groups) {
        if (groupName == key) {
            members->add(P<IBase>(member));
            return;
        }
    }
    P<CArray> members = newArrayObject();
    members->add(P<IBase>(member));
    m_groups.emplace_back(key, std::move(members));
}

CGUIBuildRun::CGUIBuildRun(CGUIBuilder& builder, const IValueList* properties)
    : m_builder(builder)
    , m_properties(properties)
{
}

// Only the entry itself receives the caller's properties; elements below it are built with none.
// The default button is used only if the entry is a modal frame, and the focus sequence only if it
// is a frame.
P<IWindow> CGUIBuildRun::buildEntry(const CLayoutElement& entry, IWindow* parent)
{
    P<IWindow> result = buildElement(entry, parent, nullptr, m_properties);
    joinGroups();
    if (cast<IFrameWindow>(result.get()))
        makeFocusSequence(result.get());
    if (auto* const modalFrame = cast<IModalFrameWindow>(result.get()); modalFrame && m_defaultButton)
        modalFrame->setDefaultButton(m_defaultButton.get());
    return result;
}

// Makes one element and everything below it, and returns its window, or null if the kind makes
// only a layout item or group. parentWindow becomes the window's parent, while parentGroup, if
// given, is the group inside it that places the element.
P<IWindow> CGUIBuildRun::buildElement(const CLayoutElement& element, IWindow* parentWindow,
                                      ILayoutGroup* parentGroup, const IValueList* properties)
{
    // Includes may nest deeper than any one file does.
    if (m_depth >= CLayoutDocument::maxNesting)
        throwXMLParseError(element.getDocument()->getURI().getFileName(), element.getLine());
    ++m_depth;
    const SDepthRelease release{m_depth};

    ILayoutGroup* const place = parentGroup ? parentGroup : parentWindow;
    const CGrowLayout* const growLayout =
        place ? dynamic_cast<const CGrowLayout*>(place->getLayoutConst().get()) : nullptr;
    // An entry without a parent window is treated as if it stood in a grow layout, so it still
    // gets grow parameters and its links are entered.
    const bool growParent = !parentWindow || growLayout;

    CElementBuild build(*this, element, parentWindow, parentGroup, properties);
    // Lower-casing the name lets element names match their kinds in any case.
    const std::string kind = lowerCaseKey(element.get()->Value());
    const ComponentMaker maker = findComponentKindByKey(kind);
    if (!maker)
        throwUnknownComponentType(layoutText(kind.c_str()));
    const SMadeElement made = maker(build);

    P<ILayoutItem> item = made.item;
    // For a layout group this stays the enclosing window: the children become windows of that
    // parent, and childGroup only places them.
    IWindow* childWindow = parentWindow;
    ILayoutGroup* childGroup = made.childGroup.get();
    if (made.window) {
        childWindow = made.childWindow ? made.childWindow.get() : made.window.get();
        applyComponentAttributes(m_builder, build, made.window.get(), childWindow);
        item = made.window;
    }

    const double horzAlign = element.getNumber("horzalign", 0);
    const double vertAlign = element.getNumber("vertalign", 0);
    item->setID(element.getText("id"));
    if (growParent) {
        enterLinks(element, item.get());
        // No direction without a grow layout above (an entry built alone).
        const int32_t direction = growLayout ? growLayout->getDirection() : -1;
        // Under a vertical grow layout, "horzgrow" -1 becomes 1 and stretches the item, while
        // "vertgrow" -1 becomes 0.
        const double horzGrow = fileGrowFactor(element.getNumber("horzgrow", 0), direction == growVertical);
        const double vertGrow = fileGrowFactor(element.getNumber("vertgrow", 0), direction == growHorizontal);
        item->setLayoutParams(adopt(new CGrowLayoutParams(horzGrow, vertGrow, horzAlign, vertAlign)).get());
    } else {
        item->setLayoutParams(adopt(new CLayoutParams(horzAlign, vertAlign)).get());
    }

    // Entered before the children are built, so the focus order follows the document, with a
    // control ahead of those inside it.
    if (made.window && takesKeyboard(kind))
        m_focusOrder->add(P<IBase>(made.window.get()));
    // A maker that has consumed the child elements itself sets childrenBuilt, and building them
    // again would treat its entries as components. A group's children are built here in either
    // case.
    if ((made.window && !made.childrenBuilt) || childGroup)
        buildChildren(element, childWindow, childGroup);
    // The window joins its parent last, when its attributes, layout parameters and children are in
    // place.
    if (parentWindow && made.window)
        parentWindow->addChild(made.window.get(), parentGroup);
    return made.window;
}

void CGUIBuildRun::buildChildren(const CLayoutElement& parent, IWindow* window, ILayoutGroup* group)
{
    CLayoutElementWalker walker(m_builder, parent);
    for (CLayoutElement child = walker.next(); !child.isNull(); child = walker.next()) {
        // "details" holds settings for the parent element, which getDetails reads, and is no
        // component of its own.
        if (strcasecmp(child.get()->Value(), "details") != 0)
            buildElement(child, window, group, nullptr);
    }
}

void CGUIBuildRun::enterSelectGroup(const String& name, IWindow* field)
{
    // Fields without a name share the empty key and so form one group per build. Names differing
    // only in case mean the same group.
    m_selectGroups.add(name.isNull() ? std::string() : lowerCaseKey(name), field);
}

void CGUIBuildRun::enterDefaultButton(IButton* button)
{
    // If several buttons ask to be the default, the last one built stays.
    m_defaultButton = button;
}

void CGUIBuildRun::enterLinks(const CLayoutElement& element, ILayoutItem* item)
{
    // An item may be in one group of each sort at once, since the three attributes are kept in
    // separate sets. The same name under "widthlink" and "heightlink" does not connect the items.
    const std::pair<const char*, CNamedGroups*> links[] = {
        {"sizelink", &m_sizeLinks}, {"widthlink", &m_widthLinks}, {"heightlink", &m_heightLinks}};
    for (const auto& [attribute, groups] : links) {
        if (const char* name = element.get()->Attribute(attribute))
            groups->add(lowerCaseKey(name), item);
    }
}

void CGUIBuildRun::makeFocusSequence(IWindow* frame)
{
    // With no keyboard control in the tree the frame keeps the sequence it has.
    if (m_focusOrder->getSize() == 0)
        return;
    const P<CCycleWindowSequence> sequence = adopt(new CCycleWindowSequence());
    sequence->addWindows(m_focusOrder->getEnum().get());
    // The controls and the frame share one sequence object, so they all see the same order.
    for (int32_t index = 0; index < m_focusOrder->getSize(); ++index)
        mustCast<IWindow>(m_focusOrder->getAt(index))->setWindowSequence(sequence.get());
    frame->setWindowSequence(sequence.get());
}

// Must run after the whole tree is built: a group joined earlier would miss members that come
// later in the document.
void CGUIBuildRun::joinGroups()
{
    m_sizeLinks.forEach([](CArray* items) { linkGrowLayoutSizes(items, 3); });
    m_widthLinks.forEach([](CArray* items) { linkGrowLayoutSizes(items, 1); });
    m_heightLinks.forEach([](CArray* items) { linkGrowLayoutSizes(items, 2); });
    m_selectGroups.forEach([](CArray* fields) {
        // A single field has nothing to alternate with, so it gets no select group. From two
        // fields on, all of a group share one sequence in the order they were built.
        if (fields->getSize() < 2)
            return;
        const P<CCycleWindowSequence> sequence = adopt(new CCycleWindowSequence());
        sequence->addWindows(fields->getEnum().get());
        for (int32_t index = 0; index < fields->getSize(); ++index)
            mustCast<ISelectField>(fields->getAt(index))->setSelectGroup(sequence.get());
    });
}

}
