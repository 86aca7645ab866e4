// The text field, text area, edit field and edit area cores of the fake
// window system: recording cores (RecordingCoreWindow.h) that read their
// kind's state from the front when they are made and log every kind call
// ("<name> setTextAlignment 2", "<name> setReadOnly true"). The edit cores
// keep their own copy of the front's text-change listeners and play the
// user's typing with userType.
#pragma once

#include "korvo/gui/widgets/EditField.h"
#include "korvo/gui/widgets/TextField.h"
#include "support/gui/RecordingCoreWindow.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class CRecordingTextFieldCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreTextField {
public:
    CRecordingTextFieldCore(korvo::gui::ITextField* window, const korvo::IValueList* properties,
                            korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , alignment(window->getTextAlignment())
    {
    }

    int32_t alignment;

    // ICoreTextField
    void setTextAlignment(int32_t value) override
    {
        record("setTextAlignment " + std::to_string(value));
        alignment = value;
    }
    int32_t getTextAlignment() const override { return query("getTextAlignment", alignment); }
};

class CRecordingTextAreaCore : public CRecordingTextFieldCore, public virtual korvo::gui::ICoreTextArea {
public:
    CRecordingTextAreaCore(korvo::gui::ITextArea* window, const korvo::IValueList* properties,
                           korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingTextFieldCore(window, properties, madeBy, std::move(systemName), std::move(callLog))
    {
    }
};

class CRecordingEditFieldCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreEditField {
public:
    CRecordingEditFieldCore(korvo::gui::IEditField* window, const korvo::IValueList* properties,
                            korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , field(window)
        , readOnly(window->isReadOnly())
    {
        textChangeListeners.addAll(window->getTextChangeListeners());
    }

    // The front, not owned.
    korvo::gui::IEditField* const field;
    bool readOnly;
    korvo::TFrailArray<korvo::gui::IEditFieldTextChangeListener> textChangeListeners;
    // How many listeners the front's list held at each add and remove.
    std::vector<int32_t> frontListenerCounts;

    // The user changes the text: the core shows it, then tells its
    // listeners, newest first.
    void userType(const korvo::String& typed)
    {
        record("userType " + recording::quoted(typed));
        text = typed;
        textChangeListeners.notifyNewestFirst(
            [&](korvo::gui::IEditFieldTextChangeListener* listener) { listener->editFieldTextChanged(field); });
    }

    // ICoreEditField
    void setReadOnly(bool flag) override
    {
        record("setReadOnly " + recording::text(flag));
        readOnly = flag;
    }
    void addTextChangeListener(korvo::gui::IEditFieldTextChangeListener* listener) override
    {
        record("addTextChangeListener");
        noteFrontListeners();
        textChangeListeners.add(listener);
    }
    void addKeptTextChangeListener(korvo::gui::IEditFieldTextChangeListener* listener) override
    {
        record("addTextChangeListener kept");
        noteFrontListeners();
        textChangeListeners.addKept(listener);
    }
    bool removeTextChangeListener(korvo::gui::IEditFieldTextChangeListener* listener) override
    {
        record("removeTextChangeListener");
        noteFrontListeners();
        return textChangeListeners.remove(listener);
    }

private:
    void noteFrontListeners() { frontListenerCounts.push_back(field->getTextChangeListeners()->getCount()); }
};

class CRecordingEditAreaCore : public CRecordingEditFieldCore, public virtual korvo::gui::ICoreEditArea {
public:
    CRecordingEditAreaCore(korvo::gui::IEditArea* window, const korvo::IValueList* properties,
                           korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingEditFieldCore(window, properties, madeBy, std::move(systemName), std::move(callLog))
    {
    }
};

}
