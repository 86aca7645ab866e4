#include "lumivex/image/formats/FreeImageMessages.h"

#include <FreeImage.h>
#include <mutex>

namespace lvx {

namespace {

thread_local CFreeImageMessages* innermostListener = nullptr;

}

CFreeImageMessages::CFreeImageMessages() : m_outer(innermostListener)
{
    // Set once for the process: setting it again while another thread
    // loads would race with FreeImage reading it.
    static std::once_flag installed;
    std::call_once(installed, [] {
        FreeImage_SetOutputMessage(
            [](FREE_IMAGE_FORMAT format, const char* message) { deliver(static_cast<int>(format), message); });
    });
    innermostListener = this;
}

CFreeImageMessages::~CFreeImageMessages()
{
    innermostListener = m_outer;
}

void CFreeImageMessages::deliver(int, const char* message)
{
    for (CFreeImageMessages* listener = innermostListener; listener; listener = listener->m_outer)
        listener->m_messages.emplace_back(message ? message : "");
}

}
