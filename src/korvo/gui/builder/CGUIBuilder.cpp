/*
 * Loads layout files together with the files they include and builds components from them by id.
 * loadFile resolves the URI, reads the document and its includes depth first into m_documents, and
 * appends it to m_loadedFiles, which buildComponent later searches in load order. m_documents owns
 * the documents and m_loadedFiles only points into it.
 */
#include "korvo/gui/builder/CGUIBuilder.h"

#include "GUIBuildRun.h"
#include "GUIBuilderErrors.h"
#include "LayoutElementWalker.h"
#include "korvo/gui/builder/LayoutDocument.h"

#include <algorithm>
#include <cstring>

namespace korvo::gui {

namespace {

std::string keyOf(const IURI& uri)
{
    const String bytes = uri.getText().toUTF8();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

// Every "include" element below the element, at any depth.
void collectIncludes(const TiXmlElement* parent, std::vector<const TiXmlElement*>& includes)
{
    for (const TiXmlElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (std::strcmp(child->Value(), "include") == 0)
            includes.push_back(child);
        else
            collectIncludes(child, includes);
    }
}

}

CGUIBuilder::CGUIBuilder() = default;

CGUIBuilder::~CGUIBuilder() = default;

void CGUIBuilder::setBaseURI(IURI* uri)
{
    m_baseURI = uri ? uri->clone() : nullptr;
}

P<IURI> CGUIBuilder::getBaseURI() const
{
    return m_baseURI;
}

void CGUIBuilder::loadFile(IURI* uri)
{
    // resolve changes the URI in place, so it works on a clone and leaves the caller's URI as it
    // was.
    const P<IURI> resolved = uri->clone();
    if (m_baseURI)
        resolved->resolve(*m_baseURI);
    m_loadedFiles.push_back(&loadDocument(*resolved));
}

const CLayoutDocument& CGUIBuilder::loadDocument(const IURI& uri)
{
    std::vector<std::string> loading;
    return loadDocumentOnce(uri, loading);
}

// A document enters the cache only after its includes are loaded; until then its key is in
// loading. If a includes b and b includes a, the second a is found there and reported as a cycle,
// while a file included from two places comes from the cache.
const CLayoutDocument& CGUIBuilder::loadDocumentOnce(const IURI& uri, std::vector<std::string>& loading)
{
    const std::string key = keyOf(uri);
    if (const auto cached = m_documents.find(key); cached != m_documents.end())
        return *cached->second;
    if (std::find(loading.begin(), loading.end(), key) != loading.end())
        throwIncludeCycle(uri.getText());
    const P<IURI> readable = uri.clone();
    auto document = std::make_unique<CLayoutDocument>(uri, readLayoutFile(*readable));
    loading.push_back(key);
    loadIncludes(*document, loading);
    loading.pop_back();
    // The documents are held by pointer, so the returned reference stays valid when the map grows.
    return *m_documents.emplace(key, std::move(document)).first->second;
}

void CGUIBuilder::loadIncludes(const CLayoutDocument& document, std::vector<std::string>& loading)
{
    const CLayoutElement root = document.getRoot();
    if (root.isNull())
        return;
    std::vector<const TiXmlElement*> includes;
    collectIncludes(root.get(), includes);
    for (const TiXmlElement* include : includes)
        loadDocumentOnce(*includedURI(CLayoutElement(include, &document), document), loading);
}

P<IWindow> CGUIBuilder::buildComponent(const String& id, IWindow* parent, const PFrail<IValueList>& properties)
{
    for (const CLayoutDocument* file : m_loadedFiles) {
        CLayoutElementWalker walker(*this, file->getRoot());
        for (CLayoutElement entry = walker.next(); !entry.isNull(); entry = walker.next()) {
            // The first match wins, and each build gets a run of its own, so no links or groups
            // carry over to the next.
            if (entry.getText("id").equals(id))
                return CGUIBuildRun(*this, properties.get()).buildEntry(entry, parent);
        }
    }
    throwComponentNotFound(id);
}

void CGUIBuilder::clear()
{
    // The pointers go before the documents they point to. The base URI is kept.
    m_loadedFiles.clear();
    m_documents.clear();
}

}
