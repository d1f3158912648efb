#include "platform/export/excel_export.h"

#include "platform/files/whole_file.h"

#include <QTemporaryDir>
#include <functional>
#include <string>
#include <xlsxwriter.h>

namespace kelmo {
namespace {

// The most characters a cell of a workbook holds.
constexpr qsizetype kCellCharacters = 32767;

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw FileError(std::string("The workbook cannot be written: ") + lxw_strerror(error));
}

QByteArray cellText(const QString& text) {
    QString cell = text.left(kCellCharacters);
    if (!cell.isEmpty() && cell.back().isHighSurrogate())
        cell.chop(1);
    return cell.toUtf8();
}

// The sheets of the workbook, filled one after the other: "Events", then
// "Events 2", "Events 3"... once a sheet's rows are used up, so a calendar of
// any size goes whole into the workbook. Rows that belong together (an
// event's block) never part.
class Sheets {
public:
    // begin writes what every sheet starts with (column widths, captions) and
    // answers the rows it took.
    Sheets(lxw_workbook* workbook, std::function<int(Sheets&)> begin)
        : workbook_(workbook), begin_(std::move(begin)), bold_(workbook_add_format(workbook)),
          date_(workbook_add_format(workbook)), wrapped_(workbook_add_format(workbook)) {
        format_set_bold(bold_);
        format_set_num_format(date_, "yyyy-mm-dd hh:mm");
        format_set_align(date_, LXW_ALIGN_LEFT);
        format_set_text_wrap(wrapped_);
        format_set_align(wrapped_, LXW_ALIGN_VERTICAL_TOP);
        addSheet();
    }

    // The first of count rows that belong together: on this sheet, or on a
    // new one when they do not fit.
    int rows(int count) {
        if (nextRow_ + count > LXW_ROW_MAX)
            addSheet();
        const int first = nextRow_;
        nextRow_ += count;
        return first;
    }

    void setColumnWidth(int column, double width) {
        check(worksheet_set_column(sheet_, column, column, width, nullptr));
    }
    void writeCaption(int row, int column, const QString& text) {
        check(worksheet_write_string(sheet_, row, column, cellText(text).constData(), bold_));
    }
    void writeValue(int row, int column, const ExportedEvent& event, ExportField field) {
        if (field == ExportField::Start || field == ExportField::Finish) {
            const double value = field == ExportField::Start ? event.start : event.finish;
            check(worksheet_write_number(sheet_, row, column, value, date_));
            return;
        }
        const QString& text = event.text(field);
        check(worksheet_write_string(sheet_, row, column, cellText(text).constData(),
                                     text.contains(QLatin1Char('\n')) ? wrapped_ : nullptr));
    }

private:
    void addSheet() {
        ++sheets_;
        const std::string name = sheets_ == 1 ? "Events" : "Events " + std::to_string(sheets_);
        sheet_ = workbook_add_worksheet(workbook_, name.c_str());
        if (!sheet_)
            throw FileError("The workbook cannot take the sheet " + name + ".");
        nextRow_ = begin_(*this);
    }

    lxw_workbook* workbook_;
    std::function<int(Sheets&)> begin_;
    lxw_format* bold_;
    lxw_format* date_;
    lxw_format* wrapped_;
    lxw_worksheet* sheet_ = nullptr;
    int sheets_ = 0;
    int nextRow_ = 0;
};

// An event's block: its header, a row per field and an empty row.
void writeBlocks(lxw_workbook* workbook, const ExportedEvents& events,
                 const ExportLayout& layout) {
    Sheets sheets(workbook, [](Sheets& sheet) {
        sheet.setColumnWidth(0, 16);
        sheet.setColumnWidth(1, 60);
        return 0;
    });
    const int blockRows = static_cast<int>(layout.fields.size()) + 2;
    int number = 0;
    for (const ExportedEvent& event : events) {
        int row = sheets.rows(blockRows);
        sheets.writeCaption(row++, 0, numberedHeader(layout.header, ++number));
        for (const ExportField field : layout.fields) {
            sheets.writeCaption(row, 0, exportFieldCaption(field));
            sheets.writeValue(row++, 1, event, field);
        }
    }
}

// Every sheet of the table starts with the row of captions.
void writeTable(lxw_workbook* workbook, const ExportedEvents& events,
                const ExportLayout& layout) {
    const int columns = static_cast<int>(layout.fields.size());
    Sheets sheets(workbook, [&layout, columns](Sheets& sheet) {
        for (int column = 0; column < columns; ++column) {
            const ExportField field = layout.fields[column];
            sheet.setColumnWidth(
                column,
                field == ExportField::Message || field == ExportField::Recurrence ? 40 : 18);
            sheet.writeCaption(0, column, exportFieldCaption(field));
        }
        return 1;
    });
    for (const ExportedEvent& event : events) {
        const int row = sheets.rows(1);
        for (int column = 0; column < columns; ++column)
            sheets.writeValue(row, column, event, layout.fields[column]);
    }
}

} // namespace

// The library writes a workbook only to a file of its own: it is made in a
// private folder and its bytes then replace the target like every file. Rows
// are written in order, so the library needs to hold only the current row in
// memory, not the whole workbook of a large calendar.
void writeExcelExport(WholeFileWriter& file, const ExportedEvents& events,
                      const ExportLayout& layout) {
    QTemporaryDir folder;
    if (!folder.isValid())
        throw FileError("No temporary folder for the workbook: " +
                        folder.errorString().toStdString());
    const std::string path = folder.filePath("export.xlsx").toStdString();
    std::string temporaries = folder.path().toStdString();
    lxw_workbook_options options{};
    options.tmpdir = temporaries.data();
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook)
        throw FileError("The workbook cannot be made.");
    try {
        if (layout.asTable)
            writeTable(workbook, events, layout);
        else
            writeBlocks(workbook, events, layout);
    } catch (...) {
        workbook_close(workbook);
        throw;
    }
    check(workbook_close(workbook));
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes)
        throw FileError("The workbook was not written.");
    file.write(*bytes);
}

} // namespace kelmo
