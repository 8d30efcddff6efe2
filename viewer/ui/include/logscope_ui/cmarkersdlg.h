#pragma once

#include "logscope_core/marker.h"

#include <QWidget>

#include <vector>

class QListWidget;

namespace logscope {

// The markers, one line each with its time and note, in time order, with
// buttons that move the cursor to the chosen one, edit its note or remove it.
// The window only asks; the main window changes the markers and calls
// setMarkers().
class CMarkersDlg : public QWidget {
    Q_OBJECT

public:
    explicit CMarkersDlg(QWidget *parent = nullptr);

    void setMarkers(const std::vector<Marker> &markers);
    QListWidget *list() const { return m_list; }
    // The index of the chosen marker; -1 for none.
    int chosenMarker() const;

signals:
    void goToRequested(int marker);
    void editRequested(int marker);
    void removeRequested(int marker);

private:
    QListWidget *m_list = nullptr;
};

} // namespace logscope
