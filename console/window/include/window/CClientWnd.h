#pragma once

#include "session/Replies.h"
#include "widgets/kiroscrollbar.h"
#include "window/ScrolledContent.h"

#include <QColor>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class QListWidget;

namespace orbanex {

struct PageElement;

// The large grey surface the controls of a page are created on. The key
// buttons on it report their key codes through keyPressed(), with the selected line
// of the page's key list. Enter and Return
// that a focused control of the page leaves unused end here: they never reach
// the main window, where they would ask to close the program.
class CClientForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 800;
    static constexpr int kHeight = 1340;
    static constexpr int kFirstControlId = 2000;

    explicit CClientForm(QWidget *parent = nullptr);
    ~CClientForm() override;

    // Creates the element's control unless it has one; an unknown kind gets none.
    void CreateElementControl(const PageElement &element);
    // Destroys the element's control, if it has one.
    void RemoveElementControl(const PageElement &element);
    // The element's control while its page is shown, else null.
    QWidget *ElementControl(const PageElement &element) const;
    // The list box whose selection goes with every key press; null for none.
    void SetKeyList(const PageElement *element) { m_keyList = element; }
    // The key list's selection; nothing while it has no list box control.
    std::optional<ListSelection> KeyListSelection() const;

    // The selected line of a list box in the unit's 8-bit text; line 0 when none.
    static ListSelection SelectionOf(const QListWidget &list);
    // Names every text field, list and bar after the caption the page shows before it
    // (see NearestCaption), for assistive technology. Called again whenever a
    // caption's text may have changed.
    void NameControlsFromCaptions();

signals:
    // A key button of the page was released, before its click.
    void keyPressed(quint32 code, const std::optional<ListSelection> &listLine);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<QWidget> MakeControl(const PageElement &element);

    // The controls of the elements shown, by element; the elements outlive them.
    std::map<const PageElement *, std::unique_ptr<QWidget>> m_controls;
    const PageElement *m_keyList = nullptr;
};

// The viewport the form scrolls in.
class CClientAreaWnd : public QWidget {
    Q_OBJECT
public:
    explicit CClientAreaWnd(QWidget *parent = nullptr);

    // Gives the form the viewport's width, at least 800, and its fixed height,
    // at the viewport's origin. Returns the form's size.
    QSize ResizeForm();

    CClientForm &form() { return m_form; }
    const CClientForm &form() const { return m_form; }

private:
    CClientForm m_form;
    int m_formWidth = CClientForm::kMinWidth;
};

// The page area right of the menu: the viewport with a vertical and a
// horizontal scroll bar, and a small corner square between them. The key
// presses of the page's buttons come out of keyPressed().
class CClientWnd : public QWidget {
    Q_OBJECT
public:
    // A visible child of `parent` (the main window) at rect.
    CClientWnd(QWidget *parent, const QRect &rect);

    void CreateElementControl(const PageElement &element);
    void RemoveElementControl(const PageElement &element);
    QWidget *ElementControl(const PageElement &element) const;
    void SetKeyList(const PageElement *element) { m_area.form().SetKeyList(element); }

    // Both bars back to 0 and the form back to the viewport's origin.
    void ResetScroll();
    // A wheel turn scrolls the page through the vertical bar.
    void Wheel(int turn) { m_vbar.wheel(turn); }
    // Scrolls the page as little as shows all of `control`, a control of the page,
    // with its focus ring; as much of its top left as fits when it is larger than
    // the view. The focus going to a control of the page does this by itself.
    void ScrollIntoView(const QWidget &control);

    CKiroScrollBar &verticalBar() { return m_vbar; }
    CKiroScrollBar &horizontalBar() { return m_hbar; }
    CClientAreaWnd &area() { return m_area; }
    QSize formSize() const { return m_formSize; }

signals:
    void keyPressed(quint32 code, const std::optional<ListSelection> &listLine);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Layout();
    void OnFocusChanged(QWidget *now);

    CClientAreaWnd m_area;
    QSize m_formSize;
    QRect m_areaRect;
    CKiroScrollBar m_vbar;
    CKiroScrollBar m_hbar;
    ScrolledContent m_scrolled;
    bool m_created = false;
    QColor m_cornerColor{0, 0, 0};
};

} // namespace orbanex
