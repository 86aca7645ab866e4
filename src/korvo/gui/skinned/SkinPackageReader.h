// Reads the skin sets of a description into a package: each skin kind, its
// parts and its layers, in document order. The first error ends the reading.
#pragma once

#include "SkinDescription.h"
#include "StateNames.h"

#include "korvo/gui/skinned/Layer.h"
#include "korvo/gui/skinned/SkinPackage.h"
#include "korvo/gui/skinned/Skins.h"

#include <string>
#include <unordered_map>

namespace korvo::gui::skin {

class CSkinPackageReader {
public:
    CSkinPackageReader(CSkinPackage& package, const CSkinDescription& description);

    void readPackage();

private:
    void readSkinSet(const TiXmlElement& element);
    // Raises xmlObjectDefinedTwice when the set (if any) has the skin's id.
    String readSkinID(const TiXmlElement& element, const CSkinSet* set) const;
    P<CButtonSkin> readButtonSkin(const TiXmlElement& element, CSkinSet* set, const CStateNames& states);
    void readCheckBoxSkin(const TiXmlElement& element, CSkinSet& set);
    void readSelectFieldSkin(const TiXmlElement& element, CSkinSet& set);
    void readFieldSkin(const TiXmlElement& element, CSkinSet& set);
    void readSliderBarSkin(const TiXmlElement& element, CSkinSet& set);
    void readTabViewSkin(const TiXmlElement& element, CSkinSet& set);
    P<CActiveFieldSkin> readActiveFieldSkin(const TiXmlElement& element);
    P<CTabSkin> readTabSkin(const TiXmlElement& element);
    void readObjectPos(const TiXmlElement& element, CSkinSet& set);
    int32_t readTabSide(const TiXmlElement& element, const char* name, int32_t defaultSide) const;

    // LayerReader.cpp
    void readLayerStates(const TiXmlElement& element, CStateLayers& layers, const CStateNames& states);
    void readLayerStateList(const TiXmlElement& layer, const char* list, const P<ILayer>& definition,
                            CStateLayers& layers, const CStateNames& states) const;
    void readLayerTransitionList(const TiXmlElement& layer, const char* list, const P<ILayer>& definition,
                                 CStateLayers& layers, const CStateNames& states) const;
    // Null for an element that is no layer.
    P<ILayer> readLayer(const TiXmlElement& element, int32_t order);
    P<ILayer> readAnimationLayer(const TiXmlElement& element, int32_t order);
    P<ILayer> readTextLayer(const TiXmlElement& element, int32_t order);
    // True when the child was one that every layer kind reads.
    bool readCommonLayerChild(const TiXmlElement& child, CLayer& layer) const;
    P<IFont> readFont(const TiXmlElement& element) const;

    // The picture of a "uri" text, fetched from the package's cache once per
    // text however many layers name it.
    P<IAnimation> pictureOf(const TiXmlElement& file, const char* uriText);

    CSkinPackage& m_package;
    const CSkinDescription& m_description;
    std::unordered_map<std::string, P<IAnimation>> m_picturesByText;
};

}
