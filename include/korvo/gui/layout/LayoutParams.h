// How the layout of a group treats one of its items: the item's alignment
// within the room the layout gives it, 0 left or top, 0.5 centred, 1 right
// or bottom. Layouts with more to say derive their own parameters from it.
// The accessors check nothing.
#pragma once

#include "korvo/IBase.h"
#include "korvo/Object.h"

namespace korvo::gui {

class ILayoutParams : public virtual IBase {
public:
    virtual void setHorzAlign(double align) = 0;
    virtual double getHorzAlign() const = 0;
    virtual void setVertAlign(double align) = 0;
    virtual double getVertAlign() const = 0;
    virtual void setAlign(double horizontal, double vertical) = 0;
};

class CLayoutParams : public CObject, public virtual ILayoutParams {
public:
    CLayoutParams(double horizontal, double vertical);

    void setHorzAlign(double align) override;
    double getHorzAlign() const override;
    void setVertAlign(double align) override;
    double getVertAlign() const override;
    void setAlign(double horizontal, double vertical) override;

private:
    double m_horzAlign;
    double m_vertAlign;
};

}
