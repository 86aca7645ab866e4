// The GUI builder over TinyXML. Each layout file is parsed once and kept,
// keyed by its URI text, also when several files include it; entries are
// searched in loading order. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/builder/GUIBuilder.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvo::gui {

class CLayoutDocument;

class CGUIBuilder : public CObject, public virtual IGUIBuilder {
public:
    CGUIBuilder();
    ~CGUIBuilder() override;
    CGUIBuilder(const CGUIBuilder&) = delete;
    CGUIBuilder& operator=(const CGUIBuilder&) = delete;

    void setBaseURI(IURI* uri) override;
    P<IURI> getBaseURI() const override;
    void loadFile(IURI* uri) override;
    P<IWindow> buildComponent(const String& id, IWindow* parent, const PFrail<IValueList>& properties) override;
    void clear() override;

    // The cached document of the URI, parsed (with every file it includes)
    // when it is not cached yet. A file that includes itself, directly or
    // through others, raises "includeCycle".
    const CLayoutDocument& loadDocument(const IURI& uri);

private:
    const CLayoutDocument& loadDocumentOnce(const IURI& uri, std::vector<std::string>& loading);
    void loadIncludes(const CLayoutDocument& document, std::vector<std::string>& loading);

    P<IURI> m_baseURI;
    // By the URI text (UTF-8).
    std::unordered_map<std::string, std::unique_ptr<CLayoutDocument>> m_documents;
    std::vector<const CLayoutDocument*> m_loadedFiles;
};

}
