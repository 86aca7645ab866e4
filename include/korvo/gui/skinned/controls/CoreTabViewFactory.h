// Makes skinned tab view cores; registered under coreTabViewFactoryKey.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/widgets/TabView.h"

namespace korvo::gui::skin {

class CCoreTabViewFactory : public CObject, public virtual ICoreTabViewFactory {
public:
    // The properties are not used.
    P<ICoreTabView> create(ITabView* front, const IValueList* properties) override;
};

}
