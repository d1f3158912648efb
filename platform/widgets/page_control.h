#pragma once
// Pages with tabs ("My Resource", "Group Resources"), each page found by its
// component name. Showing a page by code emits currentChanged, as the user's
// choice does.
#include <QTabWidget>

namespace kelmo {

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    // A new page with a vertical layout for its content.
    QWidget* addPage(const QString& name, const QString& caption);
    QWidget* page(const QString& name) const;
    QWidget* activePage() const { return currentWidget(); }
    void setActivePage(QWidget* page) { setCurrentWidget(page); }
};

} // namespace kelmo
