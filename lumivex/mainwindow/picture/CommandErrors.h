// What the user reads when a command of the main window or of a tool fails:
// the language pack's words in the usual error box, the cause in the log.
// A command runs from a button, a key, a menu item or a tool's control;
// nothing it throws may leave the main loop, which would end the program.
#pragma once

#include "lumivex/shell/App.h"

#include "korvo/Errors.h"
#include "korvo/String.h"

#include <new>

namespace lvx {

// The language pack's text of a picture that an edit could not change; the
// cause, in the developer's words, goes to the log under the edit's name.
korvo::CError pictureEditError(const korvo::CException& cause, const char* edit);
korvo::CError pictureEditError(const korvo::CException& cause, const korvo::String& edit);

// The language pack's text of memory the system refused.
korvo::CError noMemoryError();

// Runs an edit of the picture (optimize, an effect, a turn, a red-eye
// correction). An edit changes the working picture and the history only
// once it has its result, so a failed one leaves both as they were; its
// error is told in the pack's words. Memory refused stays std::bad_alloc.
template <class TLabel, class TEdit>
void runPictureEdit(const TLabel& edit, const TEdit& step)
{
    try {
        step();
    } catch (const korvo::CException& cause) {
        throw pictureEditError(cause, edit);
    }
}

// Runs a command: an error it meets, or memory refused, is logged under the
// label and told in the usual box, and the main loop goes on. False when
// the command failed so.
template <class TCommand>
bool runReportingErrors(const korvo::String& label, const TCommand& command)
{
    try {
        command();
        return true;
    } catch (const korvo::CException& error) {
        IApp::global->reportError(error, label, nullptr);
    } catch (const std::bad_alloc&) {
        IApp::global->reportError(noMemoryError(), label, nullptr);
    }
    return false;
}

}
