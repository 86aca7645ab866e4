// Makes the thumbnails of the picture list on a worker thread of its own,
// below normal priority, so that the GUI thread never waits for a picture.
//
// The GUI thread requests pictures by address, names the ones visible now
// (read before every other), throws everything away when the folder
// changes, and takes finished thumbnails: those of visible pictures first.
// One recursive mutex guards the queues, the results and the stop flag; it
// is never held while a picture is read. A consumer may hold it (getMutex)
// across a batch of takeResult calls.
//
// A picture that cannot be read, for whatever reason (a broken file, a
// stream or memory error thrown while reading), gives a thumbnail with a
// null image; the worker goes on with the next one. Each thumbnail carries
// the stamp its file had before it was read, so that the owner can tell
// one made of a file that has changed since.
//
// Everything but the worker runs on the GUI thread; destruction waits until
// the worker has finished the picture it reads and has ended.
#pragma once

#include "lumivex/image/FileStamp.h"
#include "lumivex/image/ImageTools.h"
#include "lumivex/mainwindow/thumbnails/ThumbnailQueue.h"

#include "korvo/Enumerations.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Threads.h"
#include "korvo/URI.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace lvx {

class CThumbnailLoader : public korvo::CObject {
public:
    using CQueue = CThumbnailQueue;

    // A finished thumbnail; only read after it was handed out.
    class CThumbnail : public korvo::CObject {
    public:
        CThumbnail(korvo::P<korvo::gui::IImage> image, korvo::P<korvo::IURI> uri,
                   const std::optional<SFileStamp>& fileStamp)
            : m_image(std::move(image))
            , m_uri(std::move(uri))
            , m_fileStamp(fileStamp)
        {
        }

        // Null when the picture could not be read.
        const korvo::P<korvo::gui::IImage>& getImage() const { return m_image; }
        const korvo::P<korvo::IURI>& getURI() const { return m_uri; }
        // The file's stamp before it was read; nothing when it had none.
        const std::optional<SFileStamp>& getFileStamp() const { return m_fileStamp; }

    private:
        korvo::P<korvo::gui::IImage> m_image;
        korvo::P<korvo::IURI> m_uri;
        std::optional<SFileStamp> m_fileStamp;
    };

    // Makes the worker's private picture tools, on the worker thread.
    using ToolsFactory = std::function<korvo::P<IImageTools>()>;

    // The longer side of a thumbnail, in pixels.
    static constexpr int32_t thumbnailSize = 80;

    // Reads with CFreeImageTools.
    CThumbnailLoader();
    explicit CThumbnailLoader(ToolsFactory makeTools);
    ~CThumbnailLoader() override;
    CThumbnailLoader(const CThumbnailLoader&) = delete;
    CThumbnailLoader& operator=(const CThumbnailLoader&) = delete;

    // Queues the picture unless it waits already; a picture whose thumbnail
    // was made before is made again.
    void request(const korvo::IURI& uri);
    // The pictures (IURI objects, null for none) to read before all others,
    // in order, in place of those named before; finished thumbnails of
    // those are moved behind the other finished ones.
    void setPriorityItems(korvo::IConstEnum* uris);
    // Forgets every waiting picture and every finished thumbnail. The
    // picture being read now still gives a thumbnail later.
    void cancelAll();
    // The oldest finished thumbnail of a visible picture, else the oldest
    // other one; null when none is finished.
    korvo::P<CThumbnail> takeResult();
    korvo::P<korvo::IMutex> getMutex() const { return m_mutex; }

private:
    using Results = std::deque<korvo::P<CThumbnail>>;

    void workerLoop(korvo::IBase* sender);
    // Never throws: any failure gives a null image.
    korvo::P<CThumbnail> makeThumbnail(IImageTools* tools, const korvo::String& text) const;
    korvo::P<IImageTools> makePrivateTools() const;

    ToolsFactory m_makeTools;
    korvo::P<korvo::ISignal> m_wake;
    korvo::P<korvo::IThread> m_worker;
    bool m_stopping = false;
    CQueue m_normalQueue;
    CQueue m_priorityQueue;
    Results m_normalResults;
    Results m_priorityResults;
    korvo::P<korvo::IMutex> m_mutex;
};

}
