#pragma once
// The captions a main window's ribbon shows, tab by tab, at the window's
// width: which of them its layout cuts (narrower or lower than the caption
// needs, or beyond the tab's edge), and pictures of every tab.
#include "platform/widgets/ribbon.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace kelmo::test {

struct ShownCaption {
    std::string where; // "tab: caption"
    bool cut = false;
    bool button = false;
    // A button's caption without its mnemonic marks, and its hint.
    QString plainCaption;
    QString hint;
};

// A caption is cut when its widget has less room than it asks for, or lies
// partly outside the tab; captions in a collapsed group's drop-down are not
// shown and not listed.
inline std::vector<ShownCaption> shownCaptions(QMainWindow& window, Ribbon& ribbon, int width) {
    window.resize(width, 800);
    window.show();
    std::vector<ShownCaption> captions;
    for (int index = 0; index < ribbon.count(); ++index) {
        ribbon.setCurrentIndex(index);
        QApplication::processEvents();
        QWidget* tab = ribbon.widget(index);
        const auto add = [&](QWidget* widget, const QString& text, bool button) {
            if (!widget->isVisibleTo(tab) || text.isEmpty())
                return;
            const QRect place(widget->mapTo(tab, QPoint()), widget->size());
            const QSize needed = widget->sizeHint();
            const bool cut = widget->width() < needed.width() ||
                             widget->height() < needed.height() || !tab->rect().contains(place);
            captions.push_back({(ribbon.tabText(index) + ": " + text).toStdString(), cut, button,
                                QString(text).remove('&'), widget->toolTip()});
        };
        for (RibbonButton* button : tab->findChildren<RibbonButton*>())
            add(button, button->text(), true);
        for (QLabel* label : tab->findChildren<QLabel*>())
            add(label, label->text(), false);
    }
    return captions;
}

// At each width, no caption on any tab is cut.
inline void expectNoCaptionCut(QMainWindow& window, Ribbon& ribbon,
                               std::initializer_list<int> widths) {
    for (const int width : widths) {
        SCOPED_TRACE(width);
        const std::vector<ShownCaption> captions = shownCaptions(window, ribbon, width);
        EXPECT_GT(captions.size(), 40u);
        for (const ShownCaption& caption : captions)
            EXPECT_FALSE(caption.cut) << caption.where;
    }
}

// At the width, every button shown names its caption in its hint, so that
// one whose caption is cut or collapsed away is still named.
inline void expectButtonsNamedByHints(QMainWindow& window, Ribbon& ribbon, int width) {
    for (const ShownCaption& caption : shownCaptions(window, ribbon, width)) {
        if (caption.button) {
            EXPECT_TRUE(caption.hint.contains(caption.plainCaption)) << caption.where;
        }
    }
}

// Every tab at 1024, 1280 and 1600 pixels, as "<prefix>_<width>_<tab>.png"
// in the folder KELMO_SCREENSHOT_DIR names; false when it names none.
inline bool saveRibbonPictures(QMainWindow& window, Ribbon& ribbon, const QString& prefix) {
    const QString folder = qEnvironmentVariable("KELMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return false;
    QDir().mkpath(folder);
    for (const int width : {1024, 1280, 1600}) {
        window.resize(width, 800);
        window.show();
        for (int index = 0; index < ribbon.count(); ++index) {
            ribbon.setCurrentIndex(index);
            QApplication::processEvents();
            const QString tab = ribbon.tabText(index).toLower().replace(' ', '_');
            ribbon.grab().save(QString("%1/%2_%3_%4.png").arg(folder, prefix).arg(width).arg(tab));
        }
    }
    return true;
}

} // namespace kelmo::test
