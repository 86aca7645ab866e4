// A progress bar (ProgressBar.h): position 0, maximum 1 and bar height
// factor 1 when made. It keeps its values while it has no core; its core
// reads them when it is made.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/widgets/ProgressBar.h"
#include "korvo/gui/window/CWindow.h"

namespace korvo::gui {

class CProgressBar : public CWindow, public virtual IProgressBar {
public:
    CProgressBar(const IValueList* properties, IWindowSystem* windowSystem);
    // As the first form, then setup with an empty text and the other
    // arguments.
    CProgressBar(IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams, const IValueList* properties,
                 IWindowSystem* windowSystem);
    ~CProgressBar() override;
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;

    void setBarHeightFactor(double factor) override;
    double getBarHeightFactor() const override;
    void setProgressPosition(double position) override;
    double getProgressPosition() const override;
    void setMaximum(double maximum) override;
    double getMaximum() const override;

protected:
    void createCore() override;
    void deleteCore() override;

private:
    P<ICoreProgressBar> m_progressBarCore;
    double m_position = 0.0;
    double m_maximum = 1.0;
    double m_barHeightFactor = 1.0;
};

}
