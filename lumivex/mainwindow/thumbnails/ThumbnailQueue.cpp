/*
 * Every change goes to both the list and the hash index, so a text is indexed exactly while it is
 * queued.
 */
#include "lumivex/mainwindow/thumbnails/ThumbnailQueue.h"

#include <iterator>

namespace lvx {

using korvo::String;

void CThumbnailQueue::push(const String& text)
{
    if (m_index.findNode(text))
        return;
    m_texts.push_back(text);
    m_index.put(text, std::prev(m_texts.end()));
}

String CThumbnailQueue::takeFront()
{
    if (m_texts.empty())
        return String();
    String front = m_texts.front();
    // The index entry goes before the list node, because it holds an iterator that pop_front
    // invalidates.
    m_index.remove(front);
    m_texts.pop_front();
    return front;
}

void CThumbnailQueue::clear()
{
    m_index.clear();
    m_texts.clear();
}

void CThumbnailQueue::remove(const String& text)
{
    Texts::iterator position;
    if (!m_index.get(text, position))
        return;
    m_index.remove(text);
    m_texts.erase(position);
}

}
