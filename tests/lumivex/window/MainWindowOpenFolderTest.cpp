// File -> Open Folder... of the main window on the display, chosen as a
// user does with real input (XTEST): the menu opened with clicks, then in
// the folder chooser a typed path (Ctrl+L, the path, Return) or a click on
// a folder and on Select. The folder chosen becomes the window's folder.
#include "MainWindowFixture.h"

#include "support/ScopedEnvironment.h"
#include "support/display/DialogAnswers.h"
#include "support/display/KeyboardFocus.h"

// Xlib's macros last, after the layer's headers.
#include "MainMenuClicks.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <chrono>
#include <memory>
#include <optional>

namespace mainwindowtest {
namespace {

using displaytest::DialogStep;

void collectTreeViews(GtkWidget* widget, std::vector<GtkTreeView*>& found)
{
    if (GTK_IS_TREE_VIEW(widget) && gtk_widget_get_mapped(widget))
        found.push_back(GTK_TREE_VIEW(widget));
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child; child = child->next)
            collectTreeViews(GTK_WIDGET(child->data), found);
        g_list_free(children);
    }
}

// The screen centre of the row that shows the name in one of the dialog's
// lists; nothing while no list shows it.
std::optional<POINT> rowNamed(GtkDialog* dialog, const std::string& name)
{
    std::vector<GtkTreeView*> views;
    collectTreeViews(GTK_WIDGET(dialog), views);
    for (GtkTreeView* view : views) {
        GtkTreeModel* model = gtk_tree_view_get_model(view);
        GtkTreeIter row;
        for (bool more = model && gtk_tree_model_get_iter_first(model, &row); more;
             more = gtk_tree_model_iter_next(model, &row)) {
            for (gint column = 0; column < gtk_tree_model_get_n_columns(model); ++column) {
                if (gtk_tree_model_get_column_type(model, column) != G_TYPE_STRING)
                    continue;
                gchar* text = nullptr;
                gtk_tree_model_get(model, &row, column, &text, -1);
                const bool matches = text && name == text;
                g_free(text);
                if (!matches)
                    continue;
                GtkTreePath* path = gtk_tree_model_get_path(model, &row);
                GdkRectangle cell{};
                gtk_tree_view_get_cell_area(view, path, gtk_tree_view_get_column(view, 0), &cell);
                gtk_tree_path_free(path);
                if (cell.height <= 0)
                    return std::nullopt;
                gint x = 0;
                gint y = 0;
                gtk_tree_view_convert_bin_window_to_widget_coords(view, cell.x, cell.y, &x, &y);
                return screenCentreOf(GTK_WIDGET(view), {x, y, std::max(cell.width, 40), cell.height});
            }
        }
    }
    return std::nullopt;
}

class MainWindowOpenFolder : public MainWindowTest {
protected:
    MainWindowOpenFolder()
    {
        fs::create_directories(choices() / "alpha");
        fs::create_directories(choices() / "beta");
        writePicture(choices() / "beta" / "in-beta.jpg");
        writePicture(pictures() / "first.jpg");
    }

    fs::path choices() const { return workFolder.path() / "choices"; }

    void clickAt(POINT point)
    {
        m_input.moveTo(point.x, point.y);
        m_input.click(1);
    }

    // File -> Open Folder... with clicks; the chooser then runs inside the
    // test's next pump.
    void chooseOpenFolder() { chooseMenuItem(*window, m_input, "File", "Open Folder..."); }

    // Types the text with the keys of the display's keyboard map, Shift held
    // where the map needs it.
    void type(const std::string& text)
    {
        Display* display = m_input.display();
        for (const char character : text) {
            const KeySym symbol =
                character == '/' ? XK_slash : static_cast<KeySym>(static_cast<unsigned char>(character));
            const KeyCode code = XKeysymToKeycode(display, symbol);
            const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
            if (shifted)
                m_input.chord({XK_Shift_L, symbol});
            else
                m_input.tap(symbol);
        }
    }

    bool showsFolder(const fs::path& folder) const
    {
        const korvo::P<korvo::IURI> current = window->getCurrFolderURI();
        return current && current->getText().equals(folderURI(folder)->getText());
    }

    displaytest::XTestInput m_input;
};

// Ctrl+L, the path and Return, in a chooser that opens in the window's
// folder and in one that opens without a folder (a fresh home, no folder
// shown yet).
TEST_F(MainWindowOpenFolder, aTypedPathEndedWithReturnIsTaken)
{
    for (const bool withFolder : {true, false}) {
        SCOPED_TRACE(withFolder ? "from a folder" : "without a folder");
        const fs::path home = workFolder.path() / (withFolder ? "home" : "fresh-home");
        fs::create_directories(home / ".config");
        testsupport::ScopedEnvironment environment("HOME", home.string());
        environment.set("XDG_CONFIG_HOME", (home / ".config").string());
        if (withFolder) {
            openWindowOn(pictures());
            ASSERT_TRUE(waitForPicture("first.jpg"));
        } else {
            app->userStrings.erase("lastFolder");
            openWindow();
            ASSERT_EQ(window->getCurrFolderURI(), nullptr);
        }
        const std::string path = (choices() / "beta").string();
        // The keys go where the X input focus is: the chooser's, once it
        // holds it.
        const auto holdsKeyboard = [&](GtkDialog* chooser) {
            return displaytest::xFocusIsIn(m_input.display(),
                                           GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(chooser))));
        };
        const displaytest::DialogStep typePath = displaytest::actThenWait(
            [&](GtkDialog*) {
                m_input.chord({XK_Control_L, XK_l});
                type(path);
                m_input.tap(XK_Return);
            },
            [](GtkDialog*) { return false; });
        displaytest::DialogAnswers answers({holdsKeyboard, typePath});
        chooseOpenFolder();
        EXPECT_TRUE(displaytest::pumpUntil([&] { return showsFolder(choices() / "beta"); }));
        EXPECT_TRUE(waitForPicture("in-beta.jpg"));
        EXPECT_TRUE(messageBoxes->shown.empty());
        window->getFrame()->setVisible(false);
        window = nullptr;
        displaytest::pumpPending();
    }
}

// The chooser fills and sorts its list after it shows, so a row may move
// under a click: the row is clicked again, slower than a double click,
// until the chooser has it selected; then Select.
TEST_F(MainWindowOpenFolder, aClickOnAFolderAndOnSelectIsTaken)
{
    openWindowOn(choices());
    std::optional<std::chrono::steady_clock::time_point> lastRowClick;
    const DialogStep clickBetaThenSelect = [&](GtkDialog* chooser) {
        gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        const bool selected = chosen && fs::path(chosen) == choices() / "beta";
        g_free(chosen);
        if (selected) {
            clickAt(screenCentreOf(gtk_dialog_get_widget_for_response(chooser, GTK_RESPONSE_ACCEPT)));
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (lastRowClick && now - *lastRowClick < std::chrono::milliseconds(800))
            return false;
        if (const std::optional<POINT> beta = rowNamed(chooser, "beta")) {
            clickAt(*beta);
            lastRowClick = now;
        }
        return false;
    };
    displaytest::DialogAnswers answers({clickBetaThenSelect});
    chooseOpenFolder();
    EXPECT_TRUE(displaytest::pumpUntil([&] { return showsFolder(choices() / "beta"); }));
    EXPECT_TRUE(waitForPicture("in-beta.jpg"));
    EXPECT_TRUE(answers.finished());
}

}
}
