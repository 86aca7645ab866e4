// The progress bar core of the fake window system: a recording core
// (RecordingCoreWindow.h) that reads the bar's three values when it is made
// and logs every bar call ("<name> setProgressPosition 0.5").
#pragma once

#include "korvo/gui/widgets/ProgressBar.h"
#include "support/gui/RecordingCoreWindow.h"
#include "support/gui/RecordingNumber.h"

#include <string>
#include <utility>

namespace testsupport {

class CRecordingProgressBarCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreProgressBar {
public:
    CRecordingProgressBarCore(korvo::gui::IProgressBar* window, const korvo::IValueList* properties,
                              korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , barHeightFactor(window->getBarHeightFactor())
        , position(window->getProgressPosition())
        , maximum(window->getMaximum())
    {
    }

    double barHeightFactor;
    double position;
    double maximum;

    // ICoreProgressBar
    void setBarHeightFactor(double factor) override
    {
        record("setBarHeightFactor " + recording::number(factor));
        barHeightFactor = factor;
    }
    void setProgressPosition(double value) override
    {
        record("setProgressPosition " + recording::number(value));
        position = value;
    }
    void setMaximum(double value) override
    {
        record("setMaximum " + recording::number(value));
        maximum = value;
    }
};

}
