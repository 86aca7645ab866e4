// Printing on the display through the general GUI library: one page printed
// to a PDF file by the system's print dialog (its "Print to File" printer,
// preset in the print settings; the dialog is answered from our own queue),
// read back with pdfinfo and pdfimages; the page set-up kept between calls;
// the preview frame with its one page.
#include "lumivex/mainwindow/printing/CPrintController.h"
#include "lumivex/mainwindow/printing/ImagePrintout.h"

// GoogleTest before the X11 headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include "korvo/gui/image/ImageTestSupport.h"
#include "lumivex/shell/wx/WxHost.h"
#include "support/TemporaryFolder.h"
#include "support/display/DialogAnswers.h"
#include "support/display/PumpMessages.h"
#include "winapi/windowing/Display.h"

#include "korvo/CStringLocalizer.h"
#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/gtk/print.h>
#include <wx/prntbase.h>
#include <wx/statusbr.h>

// Xlib's macros last, after the layer's and the library's headers.
#include "support/display/KeyboardFocus.h"
#include "support/display/XTestInput.h"

#include <gdk/gdkx.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using displaytest::DialogAnswers;
using displaytest::DialogStep;
using korvo::CSize;
using korvo::P;

// An opaque picture of one colour in the program's working format.
P<korvo::gui::IImage> plainPicture(CSize size)
{
    const P<korvo::gui::CRGBAPixelFormat> format = korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    P<korvo::gui::CRGBAImage> picture = korvo::adopt(new korvo::gui::CRGBAImage(*format, size));
    // The three colour bytes differ, so swapped channels would show. On the drawn page this colour
    // has red 0xC0, green 0x80 and blue 0x30.
    picture->fill(korvo::CColor(0x3080C0), 1.0);
    return picture;
}

// The print settings that make the print dialog write a PDF file without a
// print server: its "Print to File" printer, the format and the file.
void presetPrintToFile(wxPrintData& data, const std::string& path)
{
    data.SetPrinterName("Print to File");
    // The conversion creates the native settings from the library's own data. The format and the
    // file have no counterpart there, so they are put into the native settings afterwards.
    data.ConvertToNative();
    GtkPrintSettings* settings = static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    // The settings keep their own copy of the value, so the string allocated here is freed at
    // once.
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
}

// Answers the print dialog with OK once it has selected the file printer
// (the printers are listed in the background).
DialogStep printToFile()
{
    // False means that the step is not done yet and has to be tried again: for another kind of
    // dialog, or while the printer list is still filling.
    return [](GtkDialog* dialog) {
        if (!GTK_IS_PRINT_UNIX_DIALOG(dialog))
            return false;
        // No printer may be selected while the list loads. Answering then would not print to the
        // file, so the name is checked before the OK.
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
        if (!printer || std::string(gtk_printer_get_name(printer)) != "Print to File")
            return false;
        gtk_dialog_response(dialog, GTK_RESPONSE_OK);
        return true;
    };
}

// A file that cannot be opened gives an empty text, which the callers take as not there yet.
std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool isWholePdf(const std::string& path)
{
    const std::string text = fileText(path);
    // The last end marker counts, and only line ends and blanks may follow its five characters. A
    // text ending in "%%EOF" and a line feed is whole; one with another object behind the marker,
    // or an empty one, is not.
    const size_t end = text.rfind("%%EOF");
    return end != std::string::npos && text.find_first_not_of("\r\n ", end + 5) == std::string::npos;
}

// It returns what the command wrote to its standard output. If the pipe cannot be opened the
// result is empty, and the callers then find no value and no image.
std::string commandOutput(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[512];
    // Each call reads 511 characters at most; a longer line comes in pieces, which are joined
    // again here.
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    pclose(pipe);
    return output;
}

// The value of a "Name: value" line of pdfinfo.
std::string pdfInfo(const std::string& path, const std::string& name)
{
    std::istringstream lines(commandOutput("pdfinfo '" + path + "'"));
    std::string line;
    while (std::getline(lines, line)) {
        // rfind from position 0 tests for a prefix. The colon is part of it, so a longer name that
        // begins the same way does not match.
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(line.find_first_not_of(' ', name.size() + 1));
    }
    return {};
}

// Both sides are in points, 72 to the inch.
struct SPageSize {
    double width = 0;
    double height = 0;
};

SPageSize pdfPageSize(const std::string& path)
{
    SPageSize size;
    // The line reads like "595 x 842 pts (A4)"; the text after the second number is ignored. If
    // pdfinfo gave nothing, both sides stay 0.
    std::sscanf(pdfInfo(path, "Page size").c_str(), "%lf x %lf", &size.width, &size.height);
    return size;
}

// Width and height are the pixels stored in the PDF. Together with the resolution they give the
// printed size: 2480 pixels at 300 an inch are about 595 points.
struct SImageSize {
    int width = 0;
    int height = 0;
    // Pixels an inch as placed on the page.
    int pixelsPerInch = 0;
};

// The colour images of the PDF (their soft masks left out).
std::vector<SImageSize> pdfImages(const std::string& path)
{
    std::vector<SImageSize> images;
    std::istringstream lines(commandOutput("pdfimages -list '" + path + "'"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int page = 0;
        int number = 0;
        std::string type;
        SImageSize size;
        std::string colour;
        int components = 0;
        int bits = 0;
        std::string encoding;
        std::string interpolation;
        int object = 0;
        int id = 0;
        // The fields follow the column order of the list, so all of them must be read to reach the
        // resolution. The heading lines fail at the first number, and rows for masks carry another
        // type, so both are left out.
        if (fields >> page >> number >> type >> size.width >> size.height >> colour >> components >> bits >> encoding
                >> interpolation >> object >> id >> size.pixelsPerInch
            && type == "image")
            images.push_back(size);
    }
    return images;
}

// The notebooks inside the widget, depth first.
void collectNotebooks(GtkWidget* widget, std::vector<GtkWidget*>& notebooks)
{
    // A notebook is added before its children are searched, so the first entry is never one nested
    // inside a later entry.
    if (GTK_IS_NOTEBOOK(widget))
        notebooks.push_back(widget);
    if (!GTK_IS_CONTAINER(widget))
        return;
    // The list is a fresh one that the caller frees; the widgets in it still belong to their
    // container.
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child; child = child->next)
        collectNotebooks(GTK_WIDGET(child->data), notebooks);
    g_list_free(children);
}

wxPreviewFrame* shownPreviewFrame()
{
    for (wxWindow* window : wxTopLevelWindows) {
        // A frame whose deletion has begun may still be in the library's window list. It counts as
        // gone, so a preview closed earlier is not taken for a new one.
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(window); frame && !frame->IsBeingDeleted())
            return frame;
    }
    return nullptr;
}

class PrintControllerOnScreen : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The library is started once for all the tests of this class, and before our own queue is
        // tied to its thread.
        ASSERT_TRUE(lvx::startWxLibrary());
        // Our queue, and with it the dialogs' answers, is served inside the
        // dialogs' loops.
        ASSERT_TRUE(winapi::display::startOnThisThread());
    }
    static void TearDownTestSuite() { lvx::stopWxLibrary(); }

    // The GUI package's converters, which the printout's picture needs.
    std::optional<imagetest::ScopedConverterManager> converters{std::in_place};
    // Declared after the converters, so the controller is destroyed while they are still there.
    P<lvx::CPrintController> controller = korvo::adopt(new lvx::CPrintController(nullptr));
    testsupport::TemporaryFolder folder;
};

TEST_F(PrintControllerOnScreen, printsThePictureOnOnePageOfAPdfFileInThePicturesOrientation)
{
    struct SCase {
        CSize picture;
        bool landscape;
    };
    // The square picture marks the border between the two: only a picture wider than high turns
    // the page to landscape.
    const std::vector<SCase> cases = {{{400, 300}, true}, {{300, 400}, false}, {{300, 300}, false}};
    for (const SCase& test : cases) {
        // The size is part of the name, so the wait for a whole PDF cannot be met by the file of
        // an earlier case.
        const std::string path = folder.file("page-" + std::to_string(test.picture.width) + "x"
                                             + std::to_string(test.picture.height) + ".pdf");
        // The picture comes first, because setImage() puts its orientation into the same print
        // data that the preset then converts to the native settings.
        controller->setImage(plainPicture(test.picture), "picture.jpg");
        presetPrintToFile(controller->getPageSetupData().GetPrintData(), path);
        // The answer has to be ready before print(), which does not come back until its dialog has
        // been answered.
        DialogAnswers answers({printToFile()});
        controller->print();
        EXPECT_TRUE(answers.finished());
        // The file may still be growing when print() returns, so the test waits for the end marker
        // before it reads anything.
        ASSERT_TRUE(displaytest::pumpUntil([&] { return isWholePdf(path); })) << path;

        EXPECT_EQ(pdfInfo(path, "Pages"), "1");
        const SPageSize page = pdfPageSize(path);
        EXPECT_EQ(page.width > page.height, test.landscape) << page.width << " x " << page.height;
        // The picture fills the page in one direction, its aspect ratio kept.
        const std::vector<SImageSize> images = pdfImages(path);
        ASSERT_EQ(images.size(), 1u) << path;
        const double ratio = static_cast<double>(test.picture.width) / test.picture.height;
        EXPECT_NEAR(static_cast<double>(images[0].width) / images[0].height, ratio, 0.01);
        const double pageRatio = page.width / page.height;
        // The side that touches the page's edges is the width if the picture is relatively wider
        // than the page, else the height. On A4 landscape, 842 x 595 points, 400 x 300 gives 1.33
        // against 1.41, so the height must come to 595 points.
        const int pageSide = ratio > pageRatio ? images[0].width : images[0].height;
        const double pageSidePoints = ratio > pageRatio ? page.width : page.height;
        // The next line divides by the resolution, and a 0 would hide what went wrong.
        ASSERT_GT(images[0].pixelsPerInch, 0);
        EXPECT_NEAR(pageSide * 72.0 / images[0].pixelsPerInch, pageSidePoints, 1.0) << path;
    }
}

TEST_F(PrintControllerOnScreen, printsNothingWhenThePrintDialogIsCancelled)
{
    const std::string path = folder.file("cancelled.pdf");
    controller->setImage(plainPicture({400, 300}), "picture.jpg");
    // The set-up is the same as for a successful print, so the missing file can only come from the
    // cancel.
    presetPrintToFile(controller->getPageSetupData().GetPrintData(), path);
    DialogAnswers answers({displaytest::respond(GTK_RESPONSE_CANCEL)});
    controller->print();
    EXPECT_TRUE(answers.finished());
    // A file written late would turn up during this pumping.
    displaytest::pumpPending();
    EXPECT_FALSE(std::ifstream(path).good());
}

// The print and page set-up dialogs are the toolkit's, and spoke English
// under the German program: they follow the program's language.
TEST_F(PrintControllerOnScreen, thePrintAndPageSetUpDialogsSpeakTheProgramsLanguage)
{
    // The destructor runs however the test ends, also when an assertion leaves it early, so later
    // tests do not inherit a language from here.
    struct SRestore {
        ~SRestore() { lvx::useLanguageInLibraryDialogs(u""); }
    } const restore;
    // The underscore belongs to the label: the toolkit marks the shortcut letter with it, and
    // reading the label gives it back as it is.
    const struct {
        const char16_t* tag;
        const char* cancel;
        const char* firstTab;
    } cases[] = {
        {u"de", "_Abbrechen", "Allgemein"},
        {u"en-us", "_Cancel", "General"},
    };
    // A dialog without such a button gives an empty text, which fails the comparison instead of
    // crashing.
    const auto cancelLabel = [](GtkDialog* dialog) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_CANCEL);
        return std::string(button && GTK_IS_BUTTON(button) ? gtk_button_get_label(GTK_BUTTON(button)) : "");
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.cancel);
        // The language is set before the dialog is built, since its labels are filled in at that
        // time.
        lvx::useLanguageInLibraryDialogs(each.tag);
        controller->setImage(plainPicture({400, 300}), "picture.jpg");
        std::string printCancel;
        std::string firstTab;
        // The step only collects the texts and then cancels. They are compared after print() has
        // returned, outside the dialog's loop.
        DialogAnswers print({[&](GtkDialog* dialog) {
            printCancel = cancelLabel(dialog);
            std::vector<GtkWidget*> notebooks;
            collectNotebooks(GTK_WIDGET(dialog), notebooks);
            if (!notebooks.empty()) {
                // The first notebook found is taken for the dialog's main one, and the label of
                // its page 0 is read. A page without a text label gives a null pointer, kept here
                // as an empty text.
                GtkNotebook* notebook = GTK_NOTEBOOK(notebooks.front());
                const gchar* label =
                    gtk_notebook_get_tab_label_text(notebook, gtk_notebook_get_nth_page(notebook, 0));
                firstTab = label ? label : "";
            }
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
            return true;
        }});
        controller->print();
        EXPECT_TRUE(print.finished());
        EXPECT_EQ(printCancel, each.cancel);
        EXPECT_EQ(firstTab, each.firstTab);

        std::string setUpCancel;
        DialogAnswers setUp({[&](GtkDialog* dialog) {
            setUpCancel = cancelLabel(dialog);
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
            return true;
        }});
        controller->showPageSetup();
        EXPECT_TRUE(setUp.finished());
        EXPECT_EQ(setUpCancel, each.cancel);
        displaytest::pumpPending();
    }
}

// An error thrown while the page was drawn used to unwind through the
// printing library's C code and crash in the dialog's destruction.
TEST_F(PrintControllerOnScreen, throwsAnErrorOfThePageOnceThePrintingIsOver)
{
    const std::string path = folder.file("failed.pdf");
    controller->setImage(plainPicture({400, 300}), "picture.jpg");
    presetPrintToFile(controller->getPageSetupData().GetPrintData(), path);
    // Without converters the picture cannot be made ready for the printer.
    converters.reset();
    // The dialog is answered with OK, so the printing really gets as far as drawing the page.
    DialogAnswers answers({printToFile()});
    // The error must come out of print() itself. That the answers are finished as well shows that
    // it came after the dialog and not instead of it.
    EXPECT_THROW(controller->print(), korvo::CException);
    EXPECT_TRUE(answers.finished());
}

TEST_F(PrintControllerOnScreen, printsNothingWithoutAPicture)
{
    // No dialog is expected. The answer is there so that one opening by mistake is cancelled and
    // shows up in seen(), where the test would otherwise wait on it.
    DialogAnswers answers({displaytest::respond(GTK_RESPONSE_CANCEL)});
    controller->print();
    controller->showPreview();
    EXPECT_TRUE(answers.seen().empty());
    EXPECT_EQ(shownPreviewFrame(), nullptr);
}

// A step that sets the dialog's page set-up to the paper and orientation,
// then answers.
DialogStep choosePage(const char* paperName, GtkPageOrientation orientation, int response)
{
    // The step runs after this function has returned, so the values are captured as copies. The
    // paper name is copied as a pointer only and must live as long as the step; the callers pass
    // literals.
    return [=](GtkDialog* dialog) {
        if (!GTK_IS_PAGE_SETUP_UNIX_DIALOG(dialog))
            return false;
        GtkPageSetup* setup = gtk_page_setup_new();
        GtkPaperSize* paper = gtk_paper_size_new(paperName);
        gtk_page_setup_set_paper_size_and_default_margins(setup, paper);
        gtk_page_setup_set_orientation(setup, orientation);
        // The dialog takes over the set-up here, so the paper size and the page set-up made above
        // can be released before the answer is given.
        gtk_page_setup_unix_dialog_set_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(dialog), setup);
        gtk_paper_size_free(paper);
        g_object_unref(setup);
        gtk_dialog_response(dialog, response);
        return true;
    };
}

TEST_F(PrintControllerOnScreen, keepsThePageSetUpChosenWithOkForTheNextCalls)
{
    DialogAnswers chosen({choosePage(GTK_PAPER_NAME_A5, GTK_PAGE_ORIENTATION_LANDSCAPE, GTK_RESPONSE_OK)});
    controller->showPageSetup();
    ASSERT_TRUE(chosen.finished());
    EXPECT_EQ(controller->getPageSetupData().GetPrintData().GetPaperId(), wxPAPER_A5);
    EXPECT_EQ(controller->getPageSetupData().GetPrintData().GetOrientation(), wxLANDSCAPE);

    // The next call shows what was chosen; a cancel keeps it.
    std::string shownPaper;
    // It starts with the value that is not expected, so a step that never read the dialog would be
    // noticed.
    GtkPageOrientation shownOrientation = GTK_PAGE_ORIENTATION_PORTRAIT;
    // Two steps on one dialog. The first only looks and leaves the dialog open; the second changes
    // it to Letter and portrait and then cancels, so there is a change that the cancel has to
    // throw away.
    DialogAnswers cancelled({[&](GtkDialog* dialog) {
                                 GtkPageSetup* setup =
                                     gtk_page_setup_unix_dialog_get_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(dialog));
                                 // The name is copied into a string, since the page set-up that
                                 // owns it is released two lines on.
                                 shownPaper = gtk_paper_size_get_name(gtk_page_setup_get_paper_size(setup));
                                 shownOrientation = gtk_page_setup_get_orientation(setup);
                                 g_object_unref(setup);
                                 return true;
                             },
                             choosePage(GTK_PAPER_NAME_LETTER, GTK_PAGE_ORIENTATION_PORTRAIT, GTK_RESPONSE_CANCEL)});
    controller->showPageSetup();
    EXPECT_EQ(shownPaper, GTK_PAPER_NAME_A5);
    EXPECT_EQ(shownOrientation, GTK_PAGE_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(controller->getPageSetupData().GetPrintData().GetPaperId(), wxPAPER_A5);
    EXPECT_EQ(controller->getPageSetupData().GetPrintData().GetOrientation(), wxLANDSCAPE);
}

TEST_F(PrintControllerOnScreen, thePicturesOrientationOverridesThePageSetUp)
{
    // Landscape is chosen by hand first, so the portrait expected for the first picture can only
    // come from the picture.
    DialogAnswers chosen({choosePage(GTK_PAPER_NAME_A4, GTK_PAGE_ORIENTATION_LANDSCAPE, GTK_RESPONSE_OK)});
    controller->showPageSetup();
    ASSERT_TRUE(chosen.finished());
    struct SCase {
        CSize picture;
        wxPrintOrientation orientation;
    };
    // The landscape case stands last, so that the check without a picture below starts from
    // landscape.
    const std::vector<SCase> cases = {
        {{3000, 3000}, wxPORTRAIT}, {{3000, 4000}, wxPORTRAIT}, {{4000, 3000}, wxLANDSCAPE}};
    for (const SCase& test : cases) {
        controller->setImage(plainPicture(test.picture), "picture.jpg");
        EXPECT_EQ(controller->getPageSetupData().GetPrintData().GetOrientation(), test.orientation)
            << test.picture.width << " x " << test.picture.height;
    }
    // Without a picture the orientation stays.
    controller->setImage(nullptr, "");
    EXPECT_EQ(controller->getPageSetupData().GetPrintData().GetOrientation(), wxLANDSCAPE);
}

TEST_F(PrintControllerOnScreen, showsThePreviewOfTheOnePageWithZoomAndPrintButNoPageNavigation)
{
    controller->setImage(plainPicture({400, 300}), "holiday.jpg");
    controller->showPreview();
    // The frame is looked up among the library's windows, since showPreview() does not hand it
    // out.
    wxPreviewFrame* frame = shownPreviewFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Print Preview: holiday.jpg");
    EXPECT_TRUE(frame->IsShown());

    wxPreviewControlBar* bar = frame->GetControlBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->FindWindow(wxID_PREVIEW_ZOOM), nullptr);
    EXPECT_NE(bar->FindWindow(wxID_PREVIEW_PRINT), nullptr);
    for (const int navigation :
         {wxID_PREVIEW_NEXT, wxID_PREVIEW_PREVIOUS, wxID_PREVIEW_FIRST, wxID_PREVIEW_LAST, wxID_PREVIEW_GOTO})
        EXPECT_EQ(bar->FindWindow(navigation), nullptr) << navigation;

    wxPrintPreviewBase* preview = bar->GetPrintPreview();
    // The values start at -1, which no check below expects, so an argument left unfilled would be
    // seen.
    int minPage = -1;
    int maxPage = -1;
    int pageFrom = -1;
    int pageTo = -1;
    preview->GetPrintout()->GetPageInfo(&minPage, &maxPage, &pageFrom, &pageTo);
    EXPECT_EQ(minPage, 0);
    EXPECT_EQ(maxPage, 1);
    // A preview holds two printouts, one for the screen and one for its Print button. The first
    // gives its lowest page as 0, the second as 1, with pages 1 to 1 to be printed.
    preview->GetPrintoutForPrinting()->GetPageInfo(&minPage, &maxPage, &pageFrom, &pageTo);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(pageFrom, 1);
    EXPECT_EQ(pageTo, 1);

    // The preview draws the page: the picture's image, its aspect ratio kept.
    auto* printout = dynamic_cast<lvx::CImagePrintout*>(preview->GetPrintout());
    ASSERT_NE(printout, nullptr);
    // The image is made when the page is drawn, not when the frame opens, so the test waits for
    // it.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return printout->getPreparedImage().IsOk(); }));
    const wxImage& image = printout->getPreparedImage();
    // Whole pixels cannot always give 4 : 3 exactly: 101 x 76 is 1.329 instead of 1.333, well
    // inside the tolerance.
    EXPECT_NEAR(static_cast<double>(image.GetWidth()) / image.GetHeight(), 4.0 / 3.0, 0.02);

    frame->Close();
    EXPECT_TRUE(displaytest::pumpUntil([] {
        // The library finishes the deletion of a closed window in its idle time, so each round of
        // the pumping calls for that as well.
        wxTheApp->ProcessIdle();
        return shownPreviewFrame() == nullptr;
    }));
}

// The preview's own texts are in the language in use, and Escape closes it.
TEST_F(PrintControllerOnScreen, thePreviewSpeaksTheLanguageInUseAndEscapeClosesIt)
{
    const P<korvo::IStringLocalizer> german = korvo::adopt<korvo::IStringLocalizer>(new korvo::CStringLocalizer);
    // Only the first pair names its type; the other entries take theirs from it.
    for (const auto& [key, text] : {std::pair{"lvx.printController.CloseButton", "&Schliessen"},
                                    {"lvx.printController.PageOfPages", "Seite %PAGE% von %PAGES%"},
                                    {"lvx.printController.PrintButton", "Drucken"},
                                    {"lvx.printController.ZoomOutButton", "Verkleinern"},
                                    {"lvx.printController.ZoomInButton", "Vergroessern"}})
        german->setText(korvo::String(key), korvo::String(text));
    // German while the test runs: the preview says its page whenever it draws.
    struct SGerman {
        P<korvo::IStringLocalizer> previous;
        ~SGerman() { korvo::IStringLocalizer::global = previous; }
    } const inUse{std::exchange(korvo::IStringLocalizer::global, german)};
    controller->setImage(plainPicture({400, 300}), "holiday.jpg");
    controller->showPreview();
    wxPreviewFrame* frame = shownPreviewFrame();
    ASSERT_NE(frame, nullptr);

    wxPreviewControlBar* bar = frame->GetControlBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->FindWindow(wxID_PREVIEW_CLOSE), nullptr);
    // The ampersand marks the shortcut letter and is part of the label as GetLabel() returns it.
    EXPECT_EQ(bar->FindWindow(wxID_PREVIEW_CLOSE)->GetLabel(), "&Schliessen");
    // The texts of these three buttons are checked as their tool tips.
    const struct {
        int id;
        const char* tip;
    } tips[] = {{wxID_PREVIEW_PRINT, "Drucken"},
                {wxID_PREVIEW_ZOOM_OUT, "Verkleinern"},
                {wxID_PREVIEW_ZOOM_IN, "Vergroessern"}};
    for (const auto& [id, tip] : tips) {
        ASSERT_NE(bar->FindWindow(id), nullptr) << id;
        EXPECT_EQ(bar->FindWindow(id)->GetToolTipText(), tip) << id;
    }
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    // The status text is set when the page is drawn, with both placeholders filled in, so it is
    // polled rather than read once.
    EXPECT_TRUE(displaytest::pumpUntil([&] { return frame->GetStatusBar()->GetStatusText() == "Seite 1 von 1"; }))
        << frame->GetStatusBar()->GetStatusText();

    displaytest::XTestInput input;
    const auto xWindow = GDK_WINDOW_XID(gtk_widget_get_window(frame->GetHandle()));
    // A simulated key goes to the window that has the focus on the display. Tapping before the
    // preview has it would send Escape somewhere else.
    ASSERT_TRUE(displaytest::pumpUntil([&] { return displaytest::xFocusIsIn(input.display(), xWindow); }));
    input.tap(XK_Escape);
    EXPECT_TRUE(displaytest::pumpUntil([] {
        wxTheApp->ProcessIdle();
        return shownPreviewFrame() == nullptr;
    }));
    // If Escape did not work, the frame is closed here, so that the next tests do not find it as
    // their own.
    if (wxPreviewFrame* left = shownPreviewFrame())
        left->Close();
}

TEST_F(PrintControllerOnScreen, drawsAPageWiderThan8000PixelsFromAHalvedImageThatTheDeviceContextEnlarges)
{
    // A page 16000 x 300 pixels (160 x 3 mm) drawn at its own size: the
    // 16000 x 100 picture fits at scale 1, so the image is made at half
    // size and drawn at the user scale 2, centred.
    const CSize pageSize{16000, 300};
    const P<korvo::gui::IImage> picture = plainPicture({16000, 100});
    wxPageSetupDialogData pageSetup;
    // Without margins the whole page is free for the picture, and 16000 pixels of picture meet
    // 16000 of page.
    pageSetup.SetMarginTopLeft(wxPoint(0, 0));
    pageSetup.SetMarginBottomRight(wxPoint(0, 0));
    lvx::CImagePrintout printout("wide", picture, pageSetup);
    wxBitmap page(pageSize.width, pageSize.height, 24);
    {
        // The inner block ends the device context before the bitmap is read, so the drawing is
        // complete and the bitmap is free again.
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // These calls tell the printout by hand what the printing library would tell it. Pixels
        // and millimetres must agree: 16000 / 160 and 300 / 3 are both 100 pixels a millimetre.
        printout.SetDC(&dc);
        printout.SetPageSizePixels(pageSize.width, pageSize.height);
        printout.SetPageSizeMM(160, 3);
        printout.SetPaperRectPixels(wxRect(0, 0, pageSize.width, pageSize.height));
        EXPECT_TRUE(printout.OnPrintPage(1));
        double scaleX = 0;
        double scaleY = 0;
        // The scale is read back from the context after the page was drawn, so it is the one that
        // the printout left there.
        dc.GetUserScale(&scaleX, &scaleY);
        EXPECT_EQ(scaleX, 2.0);
        EXPECT_EQ(scaleY, 2.0);
        // The printout outlives the context and must not keep a pointer to it.
        printout.SetDC(nullptr);
    }
    // Half of 16000 x 100 is 8000 x 50, and the user scale of 2 brings it back to the full size.
    EXPECT_EQ(printout.getPreparedImage().GetWidth(), 8000);
    EXPECT_EQ(printout.getPreparedImage().GetHeight(), 50);
    // The picture covers device rows 100 to 199 over the whole width.
    const wxImage shown = page.ConvertToImage();
    const wxColour pictureColour(0xC0, 0x80, 0x30);
    // Columns near the left edge, in the middle and near the right edge. Row 150 lies inside the
    // picture, rows 50 and 250 in the white above and below it.
    for (const int x : {1, 8000, 15998}) {
        EXPECT_EQ(wxColour(shown.GetRed(x, 150), shown.GetGreen(x, 150), shown.GetBlue(x, 150)), pictureColour) << x;
        EXPECT_EQ(wxColour(shown.GetRed(x, 50), shown.GetGreen(x, 50), shown.GetBlue(x, 50)), *wxWHITE) << x;
        EXPECT_EQ(wxColour(shown.GetRed(x, 250), shown.GetGreen(x, 250), shown.GetBlue(x, 250)), *wxWHITE) << x;
    }
}

// Each window of the printing counts as open from its start until it has
// closed, and the closed action comes once after each (a hand-over waits for
// it).
TEST_F(PrintControllerOnScreen, countsEachOfItsWindowsAsOpenUntilItHasClosedAndTellsWhenItHas)
{
    enum class EWindow { printDialog, pageSetup, preview };
    struct SCase {
        const char* name;
        EWindow shown;
    };
    const SCase cases[] = {
        {"print dialog", EWindow::printDialog}, {"page setup", EWindow::pageSetup}, {"preview", EWindow::preview}};
    controller->setImage(plainPicture({400, 300}), "picture.jpg");
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        int closings = 0;
        // It starts as true and openInside below as false, so an action or a step that never ran
        // fails the checks at the end.
        bool openWhenClosed = true;
        // The action notes the state at the moment it is called: by then the controller must no
        // longer count the window as open.
        controller->setClosedAction([&] {
            ++closings;
            openWhenClosed = controller->isShowing();
        });
        EXPECT_FALSE(controller->isShowing());
        bool openInside = false;
        // For the two dialogs the state is read from inside their loop, while print() or
        // showPageSetup() is still running. The preview is no such dialog, so this step has
        // nothing to answer there and is not checked for having run.
        DialogAnswers answers({[&](GtkDialog* dialog) {
            openInside = controller->isShowing() && closings == 0;
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
            return true;
        }});
        if (test.shown == EWindow::printDialog) {
            controller->print();
        } else if (test.shown == EWindow::pageSetup) {
            controller->showPageSetup();
        } else {
            controller->showPreview();
            ASSERT_NE(shownPreviewFrame(), nullptr);
            // showPreview() returns while its window stays open, so the state is read here from
            // outside, before the window is closed.
            openInside = controller->isShowing() && closings == 0;
            shownPreviewFrame()->Close();
            EXPECT_TRUE(displaytest::pumpUntil([] {
                wxTheApp->ProcessIdle();
                return shownPreviewFrame() == nullptr;
            }));
        }
        EXPECT_TRUE(openInside);
        EXPECT_EQ(closings, 1);
        EXPECT_FALSE(openWhenClosed);
        EXPECT_FALSE(controller->isShowing());
    }
    // The last action refers to variables of a loop round that has ended, so it is removed before
    // the controller could call it again. Inside the loop each round replaces it before opening a
    // window.
    controller->setClosedAction(nullptr);
}

}
