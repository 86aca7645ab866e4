/*
 * Builds a tab view and, for each "page" child, a page whose window gets its own layout and
 * children.
 */
#include "WidgetKinds.h"

#include "korvo/gui/widgets/CTabView.h"

namespace korvo::gui {

SMadeElement makeTabViewElement(IComponentBuild& build)
{
    const P<CTabView> view = adopt(new CTabView(build.getProperties(), nullptr));
    for (const CLayoutElement& pageElement : build.findChildren(build.getElement(), "page")) {
        const P<ITabViewPage> page = view->createPage(pageElement.getTextPair("text", "textid"));
        view->addPage(page.get());
        const P<IWindow> window = page->getWindow();
        window->setLayout(build.makeLayout(pageElement).get());
        // The page and its window share one id.
        if (pageElement.hasAttribute("id")) {
            const String id = pageElement.getText("id");
            page->setID(id);
            window->setID(id);
        }
        // Runs for each selected page in turn, so the last one is activated last.
        if (pageElement.getBool("selected", false))
            view->setActivePage(page.get());
        build.buildChildren(pageElement, window.get());
    }
    // The page loop has already built the children.
    return SMadeElement::componentWithOwnChildren(view);
}

}
