#pragma once

#include "widgets/kirobuttonbase.h"

#include <QColor>
#include <QFont>
#include <QIcon>

#include <array>
#include <optional>

namespace orbanex {

// The console's general button: key buttons of the unit's pages, tree-menu
// entries, answer and OK buttons of the popup windows. Its look comes from
// its style flags; flags 4096 and 8192 make every left-button release (also
// one off the button) emit choiceNext() or keyPressed() before the click's
// command(), so a receiver hears of the key before the command it triggers.
class CKiroButton : public CKiroButtonBase {
    Q_OBJECT

public:
    enum StyleFlag : quint32 {
        Frame = 4,         // outline in the state's colour; plain face inset by 2
        IconBox = 8,       // icon box at the left, no faces
        HideInNormal = 16, // icon button: no icon in state 1; plain: no face in state 1
        Toggle = 64,       // every press flips toggled(); sunken face while toggled
        IconCaption = 256, // with IconBox: caption right of the icon box
        NormalFace = 1024, // plain button: the normal face in state 1
        SendChoiceNext = 4096,
        SendKeyPress = 8192,
    };

    // Five-colour set: outline colours.
    struct FrameColors {
        QColor hot{255, 0, 0};
        QColor pushed{0, 0, 0};
        QColor normal{90, 90, 90};
        QColor focused{255, 255, 128};
        QColor unused{50, 50, 50};
    };

    // Four-colour set: face colours.
    struct FaceColors {
        QColor hot{255, 128, 64};    // F1: hot and toggle face
        QColor pushed{255, 128, 64}; // F2
        QColor normal{255, 128, 64}; // F3
        QColor unused{50, 50, 50};
    };

    struct IconPlace {
        QIcon icon;
        int width = 0;
        int height = 0;
    };

    explicit CKiroButton(QWidget *parent = nullptr);

    // Makes this a visible child of `parent` at `rect` with the caption as its text.
    void Create(const QString &caption, quint32 styleFlags, const QRect &rect, QWidget *parent, int commandId);

    void SetFrameColors(const QColor &hot, const QColor &pushed, const QColor &normal, const QColor &focused,
                        const QColor &unused);
    void SetFaceColors(const QColor &hot, const QColor &pushed, const QColor &normal, const QColor &unused);
    void SetBackColor(const QColor &color);
    // A null icon leaves places 1 and 2 empty and place 3 unchanged.
    void SetIcons(const QIcon &icon1, int w1, int h1, const QIcon &icon2, int w2, int h2, const QIcon &icon3, int w3,
                  int h3);
    // Face name and cell height in pixels; 6 pixels average width, weight 600.
    void SetFont(const QString &faceName, int height);
    void SetKeyCode(quint32 code) { m_buttonKeyCode = code; }
    // Edges left, top, right, bottom (right and bottom excluded).
    void MoveTo(int left, int top, int right, int bottom);

    quint32 styleFlags() const { return m_styleFlags; }
    quint32 keyCode() const { return m_buttonKeyCode; }
    bool toggled() const { return m_toggled; }

signals:
    // A release of a button with SendKeyPress, with its key code.
    void keyPressed(quint32 code);
    // A release of a button with SendChoiceNext.
    void choiceNext();

protected:
    void paintEvent(QPaintEvent *event) override;
    void onLeftPress() override;
    void onLeftRelease() override;

private:
    bool has(StyleFlag flag) const { return (m_styleFlags & flag) != 0; }
    void drawIconButton(QPainter &painter, const QRect &r, bool selected, bool focused) const;
    void drawPlainButton(QPainter &painter, const QRect &r, bool selected, bool focused) const;
    void drawCaption(QPainter &painter, QRect textRect) const;

    std::optional<QFont> m_font;
    QColor m_textColor{100, 100, 100};
    QColor m_hotTextColor{255, 255, 255};
    quint32 m_styleFlags = 0;
    FrameColors m_frameColors;
    FaceColors m_faceColors;
    QColor m_backColor{0, 0, 0};
    std::array<IconPlace, 3> m_icons;
    bool m_toggled = false;
    quint32 m_buttonKeyCode = 0;
};

namespace kiro {

// Shaded faces of the plain buttons: a soft 5-pixel bevel around a fill.
void drawRaisedFace(QPainter &painter, const QRect &r, const QColor &color);
void drawSunkenFace(QPainter &painter, const QRect &r, const QColor &color);

// The default text font of the console's controls.
QFont dialogFont();

} // namespace kiro

} // namespace orbanex
