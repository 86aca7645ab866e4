// The skin model's interfaces: a skin set holds the skins of one look by id
// and named positions; a skin of a kind with states gives the layers of a
// state index or of a transition between two; the other kinds are made of
// parts. Read-only once a package is read; GUI thread only.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/skinned/Margins.h"

#include <cstdint>

namespace korvo::gui::skin {

class ISkin : public virtual IBase {
public:
    // The null string for a skin described without id.
    virtual String getID() const = 0;
};

class ISkinSet : public virtual IBase {
public:
    virtual String getID() const = 0;
    // Null when the set has no skin of that id.
    virtual P<ISkin> getSkin(const String& id) const = 0;
    virtual bool getObjectPosition(const String& id, CPoint& position) const = 0;
};

// The layers of a kind with states. An index outside 0 to count - 1 is
// CInvalidArgError.
class IStateSkin : public virtual ISkin {
public:
    virtual int32_t getStateCount() const = 0;
    // Enumerations of the layers (ILayer) in document order; never null.
    virtual P<IConstEnum> getStateLayers(int32_t state) const = 0;
    virtual P<IConstEnum> getTransitionLayers(int32_t from, int32_t to) const = 0;
};

class IButtonSkin : public virtual IStateSkin {};
class ICheckBoxSkin : public virtual IStateSkin {};
class ISelectFieldSkin : public virtual IStateSkin {};
class IActiveFieldSkin : public virtual IStateSkin {};

class ITabSkin : public virtual IStateSkin {
public:
    virtual SFactorMargins getCoreMargins() const = 0;
    virtual SFactorMargins getOverlapMargins() const = 0;
};

class IFieldSkin : public virtual ISkin {
public:
    virtual P<IConstEnum> getLayers() const = 0;
};

class ISliderBarSkin : public virtual ISkin {
public:
    virtual SFactorMargins getSliderAreaMargins() const = 0;
    virtual P<IButtonSkin> getSliderSkin() const = 0;
    virtual SFactorMargins getTickMarkAreaMargins() const = 0;
    virtual P<IButtonSkin> getTickMarkSkin() const = 0;
    virtual P<IButtonSkin> getBackgroundSkin() const = 0;
    virtual P<IButtonSkin> getStaticFillerSkin() const = 0;
    virtual P<IButtonSkin> getScalingFillerSkin() const = 0;
};

// Tab alignment and placement values.
enum ETabSide : int32_t {
    tabSideLeft = 0,
    tabSideTop = 1,
    tabSideRight = 2,
    tabSideBottom = 3,
};

class ITabViewSkin : public virtual ISkin {
public:
    virtual SMargins getTabAreaMargins() const = 0;
    virtual int32_t getTabAlignment() const = 0;
    virtual int32_t getTabPlacement() const = 0;
    virtual P<IActiveFieldSkin> getTabAreaBackground() const = 0;
    virtual SMargins getContentAreaMargins() const = 0;
    virtual P<IActiveFieldSkin> getContentAreaBackground() const = 0;
    // Null when no tab named that id.
    virtual PC<ITabSkin> getTabSkin(const String& tabID) const = 0;
};

}
