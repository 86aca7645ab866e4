// The skin classes of the model: the skin set, the kinds with states (a
// layer list per state and per ordered pair of states), the field skin's
// single list, and the slider-bar and tab-view skins made of parts.
#pragma once

#include "korvo/ConstArray.h"
#include "korvo/Object.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/gui/skinned/Layer.h"
#include "korvo/gui/skinned/Skin.h"

#include <vector>

namespace korvo::gui::skin {

// Skins and object positions sit in two separate tables, both keyed by string. The set holds each
// skin through a P, as the skins' users do.
class CSkinSet : public CObject, public ISkinSet {
public:
    explicit CSkinSet(const String& id);

    String getID() const override { return m_id; }
    P<ISkin> getSkin(const String& id) const override;
    // The answer tells whether a position was found, so check it before using the position: the
    // point alone can't tell a missing entry from a place at (0, 0).
    bool getObjectPosition(const String& id, CPoint& position) const override;

    // Entered under the skin's id, replacing a skin of that id.
    void addSkin(const P<ISkin>& skin);
    void setObjectPosition(const String& id, CPoint position);

private:
    String m_id;
    TSimpleHashTable<String, P<ISkin>> m_skins;
    TSimpleHashTable<String, CPoint> m_positions;
};

// The state and transition lists shared by every kind with states.
class CStateLayers {
public:
    explicit CStateLayers(int32_t stateCount);

    int32_t getStateCount() const { return m_stateCount; }
    P<IConstEnum> getStateLayers(int32_t state) const;
    // The order of the arguments matters: for a button, 0 to 1 is the pointer arriving and 1 to 0
    // is it leaving, and layers added for one don't turn up in the other.
    P<IConstEnum> getTransitionLayers(int32_t from, int32_t to) const;
    void addStateLayer(int32_t state, const P<ILayer>& layer);
    void addTransitionLayer(int32_t from, int32_t to, const P<ILayer>& layer);

private:
    int32_t checkedState(int32_t state, const char* operation) const;

    // States count from 0, so the valid ones run to m_stateCount - 1: with 4 states, 3 is the last
    // and 4 is out of range.
    int32_t m_stateCount;
    std::vector<P<CConstArray>> m_states;
    std::vector<P<CConstArray>> m_transitions;
};

// Implements a kind's interface once, leaving only the interface and the number of states to vary.
// The number has to cover the state values its core uses: EButtonState ends at 3, hence 4 for
// buttons, and ECheckState ends at 7, hence 8 for check boxes and select fields.
template <class Interface, int32_t stateCount>
class TStateSkin : public CObject, public Interface {
public:
    explicit TStateSkin(const String& id) : m_id(id), m_layers(stateCount) {}

    String getID() const override { return m_id; }
    // Answers from the template argument; it agrees with m_layers because the constructor passes
    // the same number on.
    int32_t getStateCount() const override { return stateCount; }
    P<IConstEnum> getStateLayers(int32_t state) const override { return m_layers.getStateLayers(state); }
    P<IConstEnum> getTransitionLayers(int32_t from, int32_t to) const override
    {
        return m_layers.getTransitionLayers(from, to);
    }
    // The way to fill the lists after construction. It isn't part of the interface, so code
    // holding only the interface can read the layers but not add any.
    CStateLayers& layers() { return m_layers; }

private:
    String m_id;
    CStateLayers m_layers;
};

using CButtonSkin = TStateSkin<IButtonSkin, 4>;
using CCheckBoxSkin = TStateSkin<ICheckBoxSkin, 8>;
using CSelectFieldSkin = TStateSkin<ISelectFieldSkin, 8>;
using CActiveFieldSkin = TStateSkin<IActiveFieldSkin, 3>;

// Adds two sets of margins to the state lists. They are public fields to be set directly, and the
// getters return copies, so a caller keeps old values until it asks again.
class CTabSkin : public TStateSkin<ITabSkin, 5> {
public:
    using TStateSkin::TStateSkin;

    SFactorMargins getCoreMargins() const override { return coreMargins; }
    SFactorMargins getOverlapMargins() const override { return overlapMargins; }

    SFactorMargins coreMargins;
    SFactorMargins overlapMargins;
};

// A field has no states, so it needs neither state numbers nor transitions and doesn't build on
// TStateSkin.
class CFieldSkin : public CObject, public IFieldSkin {
public:
    explicit CFieldSkin(const String& id);

    String getID() const override { return m_id; }
    P<IConstEnum> getLayers() const override { return m_layers->getConstEnum(); }
    void addLayer(const P<ILayer>& layer);

private:
    String m_id;
    // Must be set from construction on, since getLayers uses it without a check.
    P<CConstArray> m_layers;
};

// Each part is a button skin of its own, whose four states line up with ESliderPartState: 2, down
// for a button, is the drag here. The parts are assigned directly and handed out as they stand, so
// a part left unset reaches the caller as null.
class CSliderBarSkin : public CObject, public ISliderBarSkin {
public:
    explicit CSliderBarSkin(const String& id) : m_id(id) {}

    String getID() const override { return m_id; }
    SFactorMargins getSliderAreaMargins() const override { return sliderAreaMargins; }
    P<IButtonSkin> getSliderSkin() const override { return slider; }
    SFactorMargins getTickMarkAreaMargins() const override { return tickMarkAreaMargins; }
    P<IButtonSkin> getTickMarkSkin() const override { return tickMark; }
    P<IButtonSkin> getBackgroundSkin() const override { return background; }
    P<IButtonSkin> getStaticFillerSkin() const override { return staticFiller; }
    P<IButtonSkin> getScalingFillerSkin() const override { return scalingFiller; }

    SFactorMargins sliderAreaMargins;
    P<IButtonSkin> slider;
    SFactorMargins tickMarkAreaMargins;
    P<IButtonSkin> tickMark;
    P<IButtonSkin> background;
    P<IButtonSkin> staticFiller;
    P<IButtonSkin> scalingFiller;

private:
    String m_id;
};

class CTabViewSkin : public CObject, public ITabViewSkin {
public:
    explicit CTabViewSkin(const String& id);

    String getID() const override { return m_id; }
    SMargins getTabAreaMargins() const override { return tabAreaMargins; }
    int32_t getTabAlignment() const override { return tabAlignment; }
    int32_t getTabPlacement() const override { return tabPlacement; }
    P<IActiveFieldSkin> getTabAreaBackground() const override { return tabAreaBackground; }
    SMargins getContentAreaMargins() const override { return contentAreaMargins; }
    P<IActiveFieldSkin> getContentAreaBackground() const override { return contentAreaBackground; }
    // Looks up by the tab's id, which is given separately in addTabSkin and need not equal the
    // skin's own getID.
    PC<ITabSkin> getTabSkin(const String& tabID) const override;

    // Inserts or replaces the entry of the tab id.
    void addTabSkin(const String& tabID, const PC<ITabSkin>& tabSkin);

    SMargins tabAreaMargins;
    // Without other settings the tabs go on the top side, aligned left, matching what CCoreTabView
    // falls back to when it has no skin.
    int32_t tabAlignment = tabSideLeft;
    int32_t tabPlacement = tabSideTop;
    P<IActiveFieldSkin> tabAreaBackground;
    SMargins contentAreaMargins;
    P<IActiveFieldSkin> contentAreaBackground;

private:
    String m_id;
    TSimpleHashTable<String, PC<ITabSkin>> m_tabSkins;
};

}
