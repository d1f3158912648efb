#pragma once
// A scheduler report link: what the component printer prints of one scheduler
// control, a daily report of the days selected in it, and the link's settings.
// The settings are properties, so that a property store keeps them.
#include "platform/printing/daily_report.h"
#include "platform/printing/report_settings.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace kelmo {

class TScheduler;

class SchedulerReportLink : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString reportTitle READ reportTitle WRITE setReportTitle)
    Q_PROPERTY(int paperWidth READ paperWidth WRITE setPaperWidth)
    Q_PROPERTY(int paperHeight READ paperHeight WRITE setPaperHeight)
    Q_PROPERTY(int marginLeft READ marginLeft WRITE setMarginLeft)
    Q_PROPERTY(int marginTop READ marginTop WRITE setMarginTop)
    Q_PROPERTY(int marginRight READ marginRight WRITE setMarginRight)
    Q_PROPERTY(int marginBottom READ marginBottom WRITE setMarginBottom)
    Q_PROPERTY(int header READ header WRITE setHeader)
    Q_PROPERTY(int footer READ footer WRITE setFooter)
    Q_PROPERTY(QString printRangeStart READ printRangeStart WRITE setPrintRangeStart)
    Q_PROPERTY(QString printRangeFinish READ printRangeFinish WRITE setPrintRangeFinish)
public:
    // name: the component's name, under which a property store keeps it.
    SchedulerReportLink(const QString& name, TScheduler* component, QString designerCaption,
                        ReportSettings settings, QObject* parent = nullptr);

    TScheduler* Component() const;
    const QString& DesignerCaption() const { return designerCaption_; }
    ReportSettings settings;

    // The pages the report will have: one for each selected day.
    int pageCount() const;
    // The report of the component's selected days on paper of the given size
    // in points. Throws ReportError when it cannot be made.
    std::unique_ptr<DailyReport> generate(const QSizeF& paper) const;

    QString reportTitle() const { return settings.title; }
    void setReportTitle(const QString& value) { settings.title = value; }
    int paperWidth() const { return settings.paperWidth; }
    void setPaperWidth(int value) { settings.paperWidth = value; }
    int paperHeight() const { return settings.paperHeight; }
    void setPaperHeight(int value) { settings.paperHeight = value; }
    int marginLeft() const { return settings.marginLeft; }
    void setMarginLeft(int value) { settings.marginLeft = value; }
    int marginTop() const { return settings.marginTop; }
    void setMarginTop(int value) { settings.marginTop = value; }
    int marginRight() const { return settings.marginRight; }
    void setMarginRight(int value) { settings.marginRight = value; }
    int marginBottom() const { return settings.marginBottom; }
    void setMarginBottom(int value) { settings.marginBottom = value; }
    int header() const { return settings.header; }
    void setHeader(int value) { settings.header = value; }
    int footer() const { return settings.footer; }
    void setFooter(int value) { settings.footer = value; }
    QString printRangeStart() const;
    void setPrintRangeStart(const QString& value);
    QString printRangeFinish() const;
    void setPrintRangeFinish(const QString& value);

private:
    QPointer<TScheduler> component_;
    QString designerCaption_;
};

} // namespace kelmo
