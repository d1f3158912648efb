#pragma once
// The manager's main window on a computer of its own, for tests: host name
// "MGR", one adapter on the loopback network, a fake presence endpoint that
// records the broadcasts and hears what the test delivers, and the end of the
// program turned into an exception.
#include "calendar-store/core/storage.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "manager-app/manager_program.h"
#include "manager-app/resources/resources_table.h"
#include "manager-app/serving/serving_role.h"
#include "manager-app/users/user_registry.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/calendar_stream_length.h"
#include "shared-app/presence/presence.h"
#include "tests/shared-app/fake_datagram_port.h"
#include "tests/shared-app/isolated_program.h"

#include <QFile>
#include <QTableWidget>
#include <algorithm>
#include <string>
#include <vector>

namespace kelmo::test {

struct ProgramEnded {
    int exitCode;
};

class IsolatedManager : public ManagerForm {
public:
    explicit IsolatedManager(const char* adapter = "127.0.0.77")
        : ManagerForm(kelmoManagerSettings()), port(installFakePort(presence())) {
        IPInfo1.hostName = [] { return QString("MGR"); };
        IPInfo1.adapters = [adapter] { return QList<NetworkAdapter>{testAdapter(1, adapter)}; };
    }

    FakeDatagramPort& port;
    QStringList& broadcasts = port.sent;

    void hear(const char* datagram, const char* from) {
        port.deliver(datagram, QHostAddress(QString::fromLatin1(from)));
    }
    // The start, with the listening for another serving manager over.
    void start() {
        loaded();
        if (servingRole().listening())
            servingRole().listened();
    }
    // The serving choice without running its click handler.
    void loadWithoutTimers() {
        start();
        for (Timer* timer :
             {Schetchik, TimerRassylki, exchange().CalendarPeredacha, exchange().VertushkaZabora})
            timer->setEnabled(false);
        broadcasts.clear();
    }

protected:
    [[noreturn]] void EndProgram(int exitCode) override { throw ProgramEnded{exitCode}; }
};

struct TestEvent {
    std::string caption;
    std::vector<std::string> resources;
};

// A calendar file as a user program uploads it: the events and one section
// per resource.
inline void writeCalendar(const std::string& path, const std::vector<std::string>& resources,
                          const std::vector<TestEvent>& events) {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    InUpdate(*store, [&] {
        for (const std::string& name : resources)
            AddNamedResource(*store, name);
        double start = 46000.375;
        for (const TestEvent& event : events) {
            TSchedulerEvent* created = store->createEvent();
            created->SetCaption(event.caption);
            created->SetStart(start);
            created->SetFinish(start + 1.0 / 24);
            for (const std::string& resource : event.resources)
                created->ShareWithResource(Variant(resource));
            created->Post();
            start += 1;
        }
    });
    WriteCalendarFile(path, *store, 2, !resources.empty());
}

// Caption and resources ("A+B") of every event, sorted.
inline std::vector<std::string> eventsOf(const TSchedulerStorage& store) {
    std::vector<std::string> result;
    for (int index = 0; index < store.GetEventCount(); ++index) {
        const TSchedulerEvent& event = *store.GetEvent(index);
        std::string owners;
        for (int resource = 0; resource < store.GetResourceCount(); ++resource) {
            if (!event.IsSharedWithResource(store.GetResourceID(resource)))
                continue;
            if (!owners.empty())
                owners.push_back('+');
            owners.append(store.GetResourceName(resource));
        }
        result.push_back(event.Caption() + "@" + owners);
    }
    std::sort(result.begin(), result.end());
    return result;
}

inline std::vector<std::string> resourcesOf(const TSchedulerStorage& store) {
    std::vector<std::string> names;
    for (int index = 0; index < store.GetResourceCount(); ++index)
        names.push_back(store.GetResourceName(index));
    return names;
}

// What the resources table shows, "name,rights,show" per row.
inline std::vector<std::string> tableOf(const ResourcesTable& table) {
    const QTableWidget& grid = *table.grid();
    auto text = [&](int row, int column) {
        const QTableWidgetItem* item = grid.item(row, column);
        return item ? item->text().toStdString() : std::string();
    };
    std::vector<std::string> rows;
    for (int row = 0; row < grid.rowCount(); ++row)
        rows.push_back(text(row, 0) + "," + text(row, 1) + "," + text(row, 2));
    return rows;
}

} // namespace kelmo::test
