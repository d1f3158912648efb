/*
 * Copies chosen Qt properties between objects and a profile file. add() registers them, restore()
 * reads them back and sets them, and store() writes them out. The last two open the file anew from
 * its name and walk the entries in the order they were added, skipping components deleted since.
 * On reading, the type a property has at that moment decides how its stored text is parsed, so
 * writeValue and readValue have to agree on the format of each type.
 */
#include "platform/widgets/property_store.h"

#include "platform/files/profile_file.h"

#include <QFile>
#include <QObject>
#include <QRect>
#include <QVariant>
#include <QWidget>

namespace kelmo {
namespace {

std::string bytes(const QString& text) {
    return text.toUtf8().toStdString();
}

QString text(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString rectText(const QRect& r) {
    return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Takes exactly four integers, blanks around them allowed, and leaves rect untouched on failure.
// "10, 20,300,200" gives x 10, y 20, width 300 and height 200; "10,20,300" is refused.
bool parseRect(const QString& value, QRect& rect) {
    const QStringList parts = value.split(',');
    if (parts.size() != 4)
        return false;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    rect = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

void writeValue(ProfileFile& file, const std::string& section, const QString& name,
                const QVariant& value) {
    const std::string key = bytes(name);
    switch (value.typeId()) {
    case QMetaType::Bool:
        file.writeString(section, key, value.toBool() ? "True" : "False");
        break;
    case QMetaType::QRect:
        file.writeString(section, key, bytes(rectText(value.toRect())));
        break;
    case QMetaType::QStringList: {
        const QStringList items = value.toStringList();
        // A list of "a" and "b" under the key "items" becomes items.Count = 2, items.0 = a and
        // items.1 = b. Keys of a longer list stored earlier are not removed here, but reading
        // stops at the count and does not see them.
        file.writeInteger(section, key + ".Count", static_cast<int>(items.size()));
        for (int i = 0; i < items.size(); ++i)
            file.writeString(section, key + "." + std::to_string(i), bytes(items[i]));
        break;
    }
    default:
        file.writeString(section, key, bytes(value.toString()));
    }
}

// The stored value converted to the property's current type; an invalid
// QVariant when the file has none or it does not convert.
QVariant readValue(const ProfileFile& file, const std::string& section, const QString& name,
                   const QVariant& current) {
    const std::string key = bytes(name);
    if (current.typeId() == QMetaType::QStringList) {
        // The count tells a list stored empty, which is restored as empty, from one that was not
        // stored, which leaves the component as it is.
        if (!file.valueExists(section, key + ".Count"))
            return {};
        QStringList items;
        const int count = file.readInteger(section, key + ".Count", 0);
        for (int i = 0; i < count; ++i)
            items.append(text(file.readString(section, key + "." + std::to_string(i), "")));
        return items;
    }
    if (!file.valueExists(section, key))
        return {};
    const QString value = text(file.readString(section, key, ""));
    switch (current.typeId()) {
    case QMetaType::Bool:
        // The match is exact, so "true" or "1" counts as no value and the property keeps its
        // state.
        if (value != "True" && value != "False")
            return {};
        return value == "True";
    case QMetaType::QRect: {
        QRect rect;
        return parseRect(value, rect) ? QVariant(rect) : QVariant();
    }
    case QMetaType::QString:
        return value;
    default: {
        QVariant converted(value);
        // An int property turns "12" into 12, while "abc" fails and is skipped. A property the
        // component does not have gives an invalid current value, and the text is then returned as
        // a string.
        if (current.isValid() && !converted.convert(current.metaType()))
            return {};
        return converted;
    }
    }
}

// The states are stored when the window goes or goes to the tray, when
// every component reads as not visible: a component's own visibility is
// whether it was hidden itself.
QVariant storedValue(const QObject& component, const QString& name) {
    const auto* widget = qobject_cast<const QWidget*>(&component);
    if (widget && !widget->isWindow() && name == "visible")
        return !widget->isHidden();
    return component.property(name.toLatin1());
}

} // namespace

PropertyStore::PropertyStore(QString fileName) : fileName_(std::move(fileName)) {
}

void PropertyStore::add(QObject* component, const QStringList& properties) {
    // The entry holds the component by a QPointer, which turns null when the component is deleted;
    // the store does not own it.
    entries_.append({component, properties});
}

void PropertyStore::restore() {
    const ProfileFile file(QFile::encodeName(fileName_).toStdString());
    for (const Entry& entry : std::as_const(entries_)) {
        if (!entry.component)
            continue;
        // The object name is read at each call, so it must be the same when storing and restoring.
        // Components with equal names share one section.
        const std::string section = bytes(entry.component->objectName());
        for (const QString& name : entry.properties) {
            const QByteArray property = name.toLatin1();
            const QVariant value =
                readValue(file, section, name, entry.component->property(property));
            if (value.isValid())
                entry.component->setProperty(property, value);
        }
    }
}

void PropertyStore::store() {
    ProfileFile file(QFile::encodeName(fileName_).toStdString());
    file.beginUpdate();
    for (const Entry& entry : std::as_const(entries_)) {
        if (!entry.component)
            continue;
        const std::string section = bytes(entry.component->objectName());
        for (const QString& name : entry.properties)
            writeValue(file, section, name, storedValue(*entry.component, name));
    }
    file.endUpdate();
}

} // namespace kelmo
