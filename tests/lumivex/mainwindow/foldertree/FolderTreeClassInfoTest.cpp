// The folder tree's classes in the general GUI library's class registry:
// the control under its own name, derived from the library's tree control.
#include "lumivex/mainwindow/foldertree/FolderTreeCtrl.h"
#include "lumivex/mainwindow/foldertree/FolderTreeImpl.h"

#include <gtest/gtest.h>

#include <wx/treectrl.h>

namespace {

TEST(FolderTreeClassInfo, theControlAndTheImplementationAreRegisteredUnderTheirNames)
{
    const wxClassInfo* control = wxClassInfo::FindClass("lvx::CFolderTreeController::CMyTreeCtrl");
    ASSERT_EQ(control, &lvx::CFolderTreeController::CMyTreeCtrl::ms_classInfo);
    EXPECT_TRUE(control->IsKindOf(wxCLASSINFO(wxTreeCtrl)));
    EXPECT_NE(control, wxCLASSINFO(wxTreeCtrl));

    const wxClassInfo* implementation = wxClassInfo::FindClass("lvx::CFolderTreeController::CImpl");
    ASSERT_EQ(implementation, &lvx::CFolderTreeController::CImpl::ms_classInfo);
    EXPECT_TRUE(implementation->IsKindOf(wxCLASSINFO(wxEvtHandler)));
}

}
