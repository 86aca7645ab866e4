/*
 * Checks how lvx::CToolManager builds its four tools from a set of factories and lets them go
 * again. SToolLog supplies the factories and owns one list of strings: a factory writes its
 * "create" entry there, and the double it makes writes its release or destroy entry into the same
 * list, so comparing the list shows both orders. The log must therefore outlive the holder and the
 * doubles. The tests cover the normal order, a factory that throws once, and a remover factory
 * that gives null.
 */
#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/Errors.h"
#include "korvo/Singleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using korvo::P;

// Being [[noreturn]], this lets a stub with a return type have no return statement. A tool call
// that the tests do not expect ends in an exception instead of an invented value.
[[noreturn]] void notUsed()
{
    throw korvo::CError(korvo::String("not used here"));
}

// Each double writes "release <name>" into the log when it goes.
class CEnhancerDouble : public korvo::CObject, public lvx::IImageEnhancer {
public:
    explicit CEnhancerDouble(std::vector<std::string>& log) : m_log(log) {}
    ~CEnhancerDouble() override { m_log.push_back("release enhancer"); }
    void setModeFlag(bool) override {}
    bool getModeFlag() override { return true; }
    P<korvo::gui::IImage> enhance(korvo::gui::IImage&) override { notUsed(); }
    P<korvo::gui::IRGBAPixelFormat> getPixelFormat() override { notUsed(); }

private:
    // Held by reference and written to in the destructor, so the list has to live longer than this
    // object.
    std::vector<std::string>& m_log;
};

class CPictureToolsDouble : public korvo::CObject, public lvx::IImageTools {
public:
    explicit CPictureToolsDouble(std::vector<std::string>& log) : m_log(log) {}
    ~CPictureToolsDouble() override { m_log.push_back("release picture tools"); }
    bool isSupportedFile(const korvo::String&) override { return false; }
    P<korvo::gui::IImage> loadImage(const korvo::IURI&, int32_t*, bool* = nullptr) override { notUsed(); }
    void saveImage(korvo::gui::IImage&, const korvo::IURI&, int32_t, const korvo::IURI*) override { notUsed(); }
    void saveImageWith(korvo::gui::IImage&, const korvo::IURI&, int32_t, const korvo::IURI*,
                       const lvx::PictureFileFinish&) override
    {
        notUsed();
    }
    void setJpegQuality(double) override {}
    P<korvo::gui::IImage> rotateImage(korvo::gui::IImage&, double) override { notUsed(); }
    P<korvo::gui::IImage> loadThumbnail(const korvo::IURI&, int32_t) override { notUsed(); }
    bool rotateJpegLossless(const korvo::IURI&, double) override { notUsed(); }
    P<korvo::IArray> getSupportedExtensions() override { notUsed(); }

private:
    std::vector<std::string>& m_log;
};

// Stands in for the database below a real CImageHistoryManager, so its entry "release history
// manager" is written when the last reference to this database goes.
class CDatabaseDouble : public korvo::CObject, public lvx::IImageHistoryDataBase {
public:
    explicit CDatabaseDouble(std::vector<std::string>& log) : m_log(log) {}
    ~CDatabaseDouble() override { m_log.push_back("release history manager"); }
    bool hasCreatedFiles() override { return false; }
    void rollback() override {}
    void removeAll() override {}
    void addCreatedFile(const korvo::IURI*) override {}
    void removeBackup(const korvo::IURI*) override {}
    P<korvo::IURI> getBackup(const korvo::IURI*) override { return nullptr; }
    P<korvo::IURI> getHistoryFile(const korvo::IURI*) override { return nullptr; }
    P<korvo::IURI> getBackupFolder(const korvo::IURI*) override { return nullptr; }
    P<korvo::IURI> createBackup(const korvo::IURI*, const korvo::IURI*) override { return nullptr; }
    P<korvo::IURI> createHistoryFile(const korvo::IURI*) override { return nullptr; }
    P<korvo::IURI> getFolder() override { return nullptr; }
    bool changeFolder(const korvo::IURI*, korvo::gui::IWindow*, const lvx::DatabaseFolderKeeper&) override
    {
        return false;
    }

private:
    std::vector<std::string>& m_log;
};

// Unlike the other doubles this is no korvo::CObject and has no reference count. It lives until
// somebody calls destroy(), and the private destructor makes a plain delete from outside, or an
// object on the stack, fail to compile.
class CRemoverDouble : public imgu::IRedEyeRemover {
public:
    explicit CRemoverDouble(std::vector<std::string>& log) : m_log(log) {}
    void init(korvo::gui::IImage*) override {}
    int32_t doRedEyeScan(int32_t, int32_t, int32_t, int32_t, imgu::IProgressReactor*) override { return 0; }
    int32_t getRedEyeCount() override { return 0; }
    void getRedEyeInfo(int32_t, double&, double&, double&) override {}
    void removeRedEyeInCircle(korvo::gui::IImage*, double, double, double) override {}
    void removeRedEye(korvo::gui::IImage*, int32_t) override {}
    void writeCircleUndoRedo(double, double, double, korvo::IURI*, korvo::IURI*) override {}
    int32_t writeRedEyeUndoRedo(int32_t, korvo::IURI*, korvo::IURI*) override { return -1; }
    P<korvo::gui::IRGBAImage> handleUndoRedo(korvo::gui::IImage*, korvo::IURI*) override { notUsed(); }
    void destroy() override
    {
        // The entry has to come before the delete, because m_log is a member and gone afterwards.
        m_log.push_back("destroy red-eye remover");
        delete this;
    }
    P<korvo::gui::IRGBAImage> getDebugImage(int32_t) override { notUsed(); }

private:
    ~CRemoverDouble() override = default;

    std::vector<std::string>& m_log;
};

// Factories that log "create <tool>" and make doubles; the one named in
// `failing` throws while `failures` is above 0.
struct SToolLog {
    std::vector<std::string> entries;
    // Compared with the bare tool name, such as "history manager", without the "create " that the
    // entry has in front.
    std::string failing;
    // Counts down with each throw, so 1 makes the first attempt fail and the next one succeed.
    int32_t failures = 0;

    // Writes the entry before it may throw, so a failed attempt leaves a "create" entry without a
    // matching release. The count in the failure test relies on this.
    void created(const std::string& tool)
    {
        entries.push_back("create " + tool);
        if (tool == failing && failures > 0) {
            --failures;
            throw korvo::CError(korvo::String("creation failed"));
        }
    }

    // The lambdas capture this, so the SToolLog must stay alive and in place as long as the
    // factories can be called. They are matched to the members of SToolFactories by position, so
    // their order here matters.
    lvx::CToolManager::SToolFactories factories()
    {
        return {
            [this] {
                // Called before the new, as in the other factories: when it throws, no double
                // exists that would log a release.
                created("enhancer");
                return P<lvx::IImageEnhancer>(korvo::adopt(new CEnhancerDouble(entries)));
            },
            [this] {
                created("picture tools");
                return P<lvx::IImageTools>(korvo::adopt(new CPictureToolsDouble(entries)));
            },
            [this] {
                created("history manager");
                // The history manager is the real class; only the database it is given is a
                // double.
                return korvo::adopt(new lvx::CImageHistoryManager(korvo::adopt(new CDatabaseDouble(entries))));
            },
            [this]() -> imgu::IRedEyeRemover* {
                created("red-eye remover");
                return new CRemoverDouble(entries);
            },
        };
    }
};

TEST(ToolCreation, createsInOrderAndReleasesInTheGivenOrder)
{
    SToolLog log;
    {
        // The inner block ends the holder's life while the log is still there, so the release
        // entries can be compared after it.
        korvo::TSingletonHolder<lvx::CToolManager> holder;
        const P<lvx::CToolManager>& tools = lvx::CToolManager::getInstance(holder, log.factories());
        ASSERT_TRUE(tools);
        EXPECT_TRUE(tools->historyManager && tools->imageEnhancer && tools->imageTools && tools->redEyeRemover);
        // Compares the addresses of the returned references: the second call must give the very
        // pointer stored in the holder. The list checked next still has only four entries, so the
        // second set of factories was not used.
        EXPECT_EQ(&lvx::CToolManager::getInstance(holder, log.factories()), &tools);
        EXPECT_EQ(log.entries,
                  (std::vector<std::string>{"create enhancer", "create picture tools", "create history manager",
                                            "create red-eye remover"}));
        log.entries.clear();
    }
    // The expected order is neither that of creation nor its reverse: the history manager is made
    // third but goes last.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"destroy red-eye remover", "release picture tools", "release enhancer",
                                        "release history manager"}));
}

// Guards against a failed creation leaving a half-made manager or a flag
// behind, so that later callers waited for ever or got nothing.
TEST(ToolCreation, aFailedCreationStoresNothingAndTheNextCallTriesAgain)
{
    // The failure hits the first, the third and the last factory, so that none, two or three tools
    // exist when it happens.
    for (const char* failing : {"enhancer", "history manager", "red-eye remover"}) {
        SCOPED_TRACE(failing);
        SToolLog log;
        log.failing = failing;
        log.failures = 1;
        // Declared after the log and so destroyed before it, which the doubles need when they
        // write their last entries.
        korvo::TSingletonHolder<lvx::CToolManager> holder;

        EXPECT_THROW(lvx::CToolManager::getInstance(holder, log.factories()), korvo::CError);
        EXPECT_FALSE(holder.isReady());
        EXPECT_FALSE(holder.object);
        // What was made before the failure is let go again.
        const auto created = std::count_if(log.entries.begin(), log.entries.end(),
                                           [](const std::string& entry) { return entry.rfind("create ", 0) == 0; });
        // With n "create" entries the last one threw, so n - 1 tools were made and each wrote one
        // entry on its way out: n + (n - 1) = 2n - 1. For "history manager" that is 3 creations
        // and 2 releases, 5 entries.
        EXPECT_EQ(static_cast<size_t>(created) * 2 - 1, log.entries.size());
        // Makes sure that the exception came from the factory meant to fail.
        EXPECT_NE(std::find(log.entries.begin(), log.entries.end(), std::string("create ") + failing),
                  log.entries.end());

        log.entries.clear();
        const P<lvx::CToolManager>& tools = lvx::CToolManager::getInstance(holder, log.factories());
        ASSERT_TRUE(tools);
        EXPECT_TRUE(tools->historyManager && tools->imageEnhancer && tools->imageTools && tools->redEyeRemover);
        // The second call runs all four factories again, also those that had succeeded in the
        // first attempt.
        EXPECT_EQ(log.entries,
                  (std::vector<std::string>{"create enhancer", "create picture tools", "create history manager",
                                            "create red-eye remover"}));
        holder.release();
    }
}

TEST(ToolCreation, aMissingRemoverIsAFailure)
{
    SToolLog log;
    lvx::CToolManager::SToolFactories factories = log.factories();
    // Here no factory throws: the other three succeed, and the null pointer alone must make
    // getInstance throw and store nothing.
    factories.createRedEyeRemover = []() -> imgu::IRedEyeRemover* { return nullptr; };
    korvo::TSingletonHolder<lvx::CToolManager> holder;
    EXPECT_THROW(lvx::CToolManager::getInstance(holder, factories), korvo::CError);
    EXPECT_FALSE(holder.object);
}

}
