// The search that the image and the animation manager and the converter
// manager share: their loaders (or factories) are asked from the last added
// to the first, and the first non-null answer wins. An error a loader throws
// ends the search and reaches the caller.
//
// Several loaders read the same stream from the same place: a stream that
// cannot go back is wrapped in a CResetableInStreamEmulator, one mark is
// taken before the first of several tries and the stream is reset to it after
// every failed try but the last:
//
//     loaders:  [0] [1] [2]      asked 2, 1, 0
//     mark before 2; reset after 2 and after 1 failed; 0 reads last
//
// With a single loader nothing is wrapped or marked.
#pragma once

#include "korvo/Array.h"
#include "korvo/Cast.h"
#include "korvo/P.h"
#include "korvo/Streams.h"

#include <cstddef>
#include <vector>

namespace korvo::gui {

// The loaders as Loader, in adding order. A copy, so that a loader may change
// the registry while it is asked.
template <class Loader>
std::vector<P<Loader>> loadersOf(CArray& loaders)
{
    std::vector<P<Loader>> members;
    members.reserve(static_cast<size_t>(loaders.getSize()));
    for (int32_t i = 0; i < loaders.getSize(); ++i)
        members.emplace_back(cast<Loader>(loaders.getAt(i)));
    return members;
}

// Brings a stream back to where the first try began.
class CStreamRewinder {
public:
    CStreamRewinder(IInStream* stream, size_t loaderCount);
    CStreamRewinder(const CStreamRewinder&) = delete;
    CStreamRewinder& operator=(const CStreamRewinder&) = delete;

    // The stream the loaders read: the caller's, or the wrapper around it.
    IInStream* stream() const { return m_resetable ? m_resetable.get() : m_stream.get(); }
    // Before asking the loader at the index (counted down to 0).
    void beforeTry(size_t index);
    // After the loader at the index answered null.
    void afterFailedTry(size_t index);

private:
    P<IInStream> m_stream;
    P<IResetableInStream> m_resetable;
    P<IStreamMarker> m_marker;
};

template <class Loader, class Result, class Ask>
P<Result> askLoaders(CArray& loaders, Ask ask)
{
    const std::vector<P<Loader>> members = loadersOf<Loader>(loaders);
    for (auto loader = members.rbegin(); loader != members.rend(); ++loader) {
        if (P<Result> result = ask(**loader))
            return result;
    }
    return nullptr;
}

template <class Loader, class Result, class Ask>
P<Result> askLoadersOnStream(CArray& loaders, IInStream* stream, Ask ask)
{
    const std::vector<P<Loader>> members = loadersOf<Loader>(loaders);
    CStreamRewinder rewinder(stream, members.size());
    for (size_t index = members.size(); index-- > 0;) {
        rewinder.beforeTry(index);
        if (P<Result> result = ask(*members[index], rewinder.stream()))
            return result;
        rewinder.afterFailedTry(index);
    }
    return nullptr;
}

}
