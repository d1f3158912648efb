#pragma once
// Keeps chosen properties of a window's components across runs in a profile
// file of its own: one section per component (its object name), one key per
// property. Texts are stored as UTF-8 (the file is read by nobody else), flags
// as "True"/"False", rectangles as "x,y,width,height", text lists as a count
// and one key per item.
#include <QList>
#include <QPointer>
#include <QStringList>

class QObject;

namespace kelmo {

class PropertyStore {
public:
    // The file name is resolved in the current directory, the program folder.
    explicit PropertyStore(QString fileName);

    const QString& fileName() const { return fileName_; }
    // Properties by their Qt property names ("checked", "text", "geometry", "value");
    // "visible" of a component inside a window is whether it was hidden itself.
    void add(QObject* component, const QStringList& properties);

    // Components keep their designed values where the file has none.
    void restore();
    // Throws ProfileWriteError when the file cannot be written.
    void store();

private:
    struct Entry {
        QPointer<QObject> component;
        QStringList properties;
    };
    QString fileName_;
    QList<Entry> entries_;
};

} // namespace kelmo
