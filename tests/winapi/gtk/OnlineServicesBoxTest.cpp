// The update check of the online-services stand-in: a modal box that says
// the check is not available, and a result that lets the program go on.
#include <gtest/gtest.h>

#include "support/display/DialogAnswers.h"

#include "winapi/quil_inet.h"

#include <string>

using namespace displaytest;

namespace {

TEST(OnlineServicesBox, theUpdateCheckOnlySaysItIsNotAvailable)
{
    const QINET_HANDLE updates = qinet_UpdateManagerCreate();
    ASSERT_NE(updates, 0);
    std::string text;
    int boxes = 0;
    DialogAnswers answers({[&](GtkDialog* dialog) {
        ++boxes;
        gchar* primary = nullptr;
        g_object_get(dialog, "text", &primary, nullptr);
        text = primary ? primary : "";
        g_free(primary);
        gtk_dialog_response(dialog, GTK_RESPONSE_OK);
        return true;
    }});

    EXPECT_EQ(qinet_UpdateManagerDoModalCheck(updates, nullptr, 0x319 | 0x800), 0);

    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text, "Checking for updates is not available in this version.");
    qinet_UpdateManagerDestroy(updates);
}

}
