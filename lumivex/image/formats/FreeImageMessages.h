// What FreeImage reports while it reads a file. FreeImage hands its
// messages to one procedure for the whole process; that procedure passes
// each to the listeners of the thread it comes on (FreeImage reports on the
// thread that calls it), so that loads on several threads each hear only
// their own. A listener lives on the stack around the FreeImage calls it
// listens to; listeners on one thread nest, and each hears what comes while
// it lives.
#pragma once

#include <string>
#include <vector>

namespace lvx {

class CFreeImageMessages {
public:
    // Listens on this thread from now on.
    CFreeImageMessages();
    ~CFreeImageMessages();
    CFreeImageMessages(const CFreeImageMessages&) = delete;
    CFreeImageMessages& operator=(const CFreeImageMessages&) = delete;

    const std::vector<std::string>& messages() const { return m_messages; }

private:
    static void deliver(int format, const char* message);

    CFreeImageMessages* m_outer;
    std::vector<std::string> m_messages;
};

}
