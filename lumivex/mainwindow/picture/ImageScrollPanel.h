// The picture view of the main window: a scroll panel whose content is one
// canvas, the inner window, exactly as large as the picture is displayed.
// At zoom 1 the picture is fitted into the room the layout offers (never
// enlarged, tiny pictures excepted); zooming in up to 20 times makes the
// canvas larger than the view and the panel scrolls.
//
//   CImageScrollPanel (scroll panel)
//     +-- content sub-panel (layer layout)
//           +-- CInnerWindow: the canvas, painted by itself or by the
//               installed tool module
//
// The panel holds the picture and the inner window. It points at its layout
// parent (the group it asks for a new layout after every zoom change)
// without a reference, as that group holds the panel in its tree, and
// forgets it when the group goes. A tool module is installed without a
// reference; whoever installs it removes it again before it goes. GUI
// thread only.
#pragma once

#include "korvo/ObjectDestructListener.h"
#include "korvo/P.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/layout/LayoutSize.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/widgets/CScrollPanel.h"
#include "korvo/gui/window/WindowListeners.h"
#include "lumivex/mainwindow/picture/ImagePanel.h"
#include "lumivex/mainwindow/picture/ScaledPicture.h"

namespace lvx {

class CImageScrollPanel : public korvo::gui::CScrollPanel,
                          public virtual IImagePanel,
                          public virtual korvo::IObjectDestructListener {
public:
    class CInnerWindow;

    // Watches the layout parent (null: no layout after a zoom change).
    explicit CImageScrollPanel(korvo::gui::ILayoutGroup* layoutParent);
    ~CImageScrollPanel() override;
    CImageScrollPanel(const CImageScrollPanel&) = delete;
    CImageScrollPanel& operator=(const CImageScrollPanel&) = delete;

    // The picture (null: none); the display size is computed again at the
    // next layout. Starts no layout and no redraw.
    void setImage(korvo::gui::IImage* image, bool resetZoom);
    // Multiplies the zoom (clamped to 1 .. 20), lays the parent out again and
    // keeps the picture point at the view's centre there.
    void zoomBy(double factor);
    double getZoom() const { return m_zoom; }
    // Back to zoom 1 (the whole picture fitted) and lays the parent out
    // again.
    void zoomToFit();
    // Clamped to 1 .. 20; starts no layout.
    void setZoom(double zoom);
    // Window pixels per picture pixel.
    double getScale() const;
    CInnerWindow& getInnerWindow() { return *m_innerWindow; }

    // IImagePanel
    void setEditListener(IEditListener* listener) override;
    void repaint() override;
    void zoomToRect(double x1, double y1, double x2, double y2, double factor) override;
    CImagePoint windowToImage(int32_t x, int32_t y) override;
    korvo::CPoint imageToWindow(double x, double y) override;
    korvo::P<korvo::gui::IImage> getImage() override;
    void paintImage(korvo::gui::IDraw* draw) override;
    void captureMouse(korvo::gui::IMouseButtonEvent* event) override;
    void mouseMoveHook(korvo::gui::IMouseMoveEvent* event) override;
    korvo::CRect getVisibleRect() const override;
    korvo::CSize getImageSize() override;

    // The layout parent is going.
    void objectDestroyed(korvo::IBase* object) override;

protected:
    // Forgets the display size, then the window's own step.
    void doInvalidateLayout() override;
    bool doIsFlexible() override;
    // Hugs the displayed picture, with room for the scroll bars it needs;
    // the offer itself when the picture is larger both ways.
    void doFitSize(korvo::gui::SLayoutSize& size) override;

private:
    void layOutParent();
    void watchLayoutParent(bool watch);

    double m_zoom = 1.0;
    korvo::P<CInnerWindow> m_innerWindow;
    korvo::P<korvo::gui::IImage> m_image;
    korvo::gui::ILayoutGroup* m_layoutParent;
};

// The canvas that shows the picture. Without a module it paints the picture
// and takes the mouse on a button press; a module replaces it as painter
// and joins it as mouse listener.
class CImageScrollPanel::CInnerWindow : public korvo::gui::CCanvasWindow,
                                        public virtual korvo::gui::IMouseButtonListener,
                                        public virtual korvo::gui::IMouseMoveListener,
                                        public virtual korvo::gui::ICanvasWindowPainter,
                                        public virtual korvo::gui::IWindowFocusListener {
public:
    // A child of the parent, in the parent's own group.
    explicit CInnerWindow(korvo::gui::IWindow* parent);
    ~CInnerWindow() override;
    CInnerWindow(const CInnerWindow&) = delete;
    CInnerWindow& operator=(const CInnerWindow&) = delete;

    // Takes the picture (also the same one, whose pixels may have changed)
    // and forgets the display size and the scaled picture.
    void setImage(korvo::gui::IImage* image);
    // {0, 0, false, false}: computed again at the next layout.
    void forgetDisplaySize();
    bool hasDisplaySize() const { return m_displaySize.width != 0 && m_displaySize.height != 0; }
    korvo::CSize getDisplaySize() const { return {m_displaySize.width, m_displaySize.height}; }
    void setDisplaySize(korvo::CSize size);
    void setEditListener(IEditListener* listener);
    IEditListener* getEditListener() const { return m_editListener; }
    // Client width / picture width; 1.0 while either is 0.
    double getScale() const;
    // The picture, and a dotted frame inside the edge while the view has
    // the focus. Of a picture shrunk to the client size the part painted
    // (the part in view) is scaled once and kept, and drawn again while the
    // picture and the size stay and the part painted lies inside it.
    void paintImage(korvo::gui::IDraw* draw);
    void captureMouse(korvo::gui::IMouseButtonEvent* event);

    void paint(korvo::gui::ICanvasWindow* window, korvo::gui::IDraw* draw) override;
    void mouseButton(korvo::gui::IMouseButtonEvent* event) override;
    void mouseMoved(korvo::gui::IMouseMoveEvent* event) override;
    void focusChanged(korvo::gui::IWindow* window) override;

protected:
    // The display size for every size type.
    korvo::gui::SLayoutSize doGetSizeLimit(int32_t type) override;

private:
    // A kept scaled part of the picture at the size that holds the part (of
    // the client), and in `origin` its place there; null when the picture
    // is not kept scaled.
    korvo::gui::IImage* scaledPart(korvo::CSize size, const korvo::CRect& part, korvo::CPoint& origin);

    korvo::P<korvo::gui::IImage> m_image;
    CScaledPicture m_scaledImage;
    korvo::gui::SLayoutSize m_displaySize{0, 0, true, true};
    IEditListener* m_editListener = nullptr;
};

}
