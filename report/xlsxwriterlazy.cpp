// SPDX-License-Identifier: GPL-3.0-or-later
// libxlsxwriter opened with the first workbook instead of at start: it brings
// OpenSSL's libcrypto and minizip along, which cost the splash and the
// command line's text formats a tenth of their start-up and are needed by
// the workbook alone. Each function the workbook calls is here under its own
// name and hands over to the library's; a call that is not here is an
// undefined reference at link time. Linux only: the Windows build links the
// library statically.
#include "io/platform.h"

#include <xlsxwriter.h>

namespace {

struct Library
{
    void *handle = nullptr;
    QByteArray reason; // why it could not be opened
};

const Library &library()
{
    static const Library opened = [] {
        const Result<void *> library = Platform::openLibrary(OBLINOR_XLSXWRITER_SONAME);
        if (library)
            return Library{library.value(), {}};
        return Library{nullptr, "нет библиотеки " + library.failure().reason.toUtf8()};
    }();
    return opened;
}

void *lookUp(const char *name)
{
    return library().handle ? Platform::librarySymbol(library().handle, name) : nullptr;
}

} // namespace

// Without the library no workbook is made (workbook_new_opt gives none), so
// the calls on one never come; lxw_strerror then says what is missing.
#define OBLINOR_LAZY(result, name, parameters, arguments, fallback) \
    result name parameters \
    { \
        static const auto real = reinterpret_cast<decltype(&name)>(lookUp(#name)); \
        return real ? real arguments : fallback; \
    }

extern "C" {
OBLINOR_LAZY(lxw_workbook *, workbook_new_opt,
             (const char *filename, lxw_workbook_options *options), (filename, options), nullptr)
OBLINOR_LAZY(lxw_error, workbook_close, (lxw_workbook * workbook), (workbook),
             LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(void, lxw_workbook_free, (lxw_workbook * workbook), (workbook), void())
OBLINOR_LAZY(lxw_error, workbook_set_properties,
             (lxw_workbook * workbook, lxw_doc_properties *properties), (workbook, properties),
             LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(lxw_format *, workbook_add_format, (lxw_workbook * workbook), (workbook), nullptr)
OBLINOR_LAZY(lxw_worksheet *, workbook_add_worksheet, (lxw_workbook * workbook, const char *name),
             (workbook, name), nullptr)
OBLINOR_LAZY(void, format_set_bold, (lxw_format * format), (format), void())
OBLINOR_LAZY(void, format_set_font_color, (lxw_format * format, lxw_color_t color), (format, color),
             void())
OBLINOR_LAZY(void, format_set_bottom, (lxw_format * format, uint8_t style), (format, style), void())
OBLINOR_LAZY(void, format_set_num_format, (lxw_format * format, const char *numFormat),
             (format, numFormat), void())
OBLINOR_LAZY(void, worksheet_freeze_panes, (lxw_worksheet * sheet, lxw_row_t row, lxw_col_t col),
             (sheet, row, col), void())
OBLINOR_LAZY(lxw_error, worksheet_set_column,
             (lxw_worksheet * sheet, lxw_col_t first, lxw_col_t last, double width, lxw_format *format),
             (sheet, first, last, width, format), LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(lxw_error, worksheet_write_datetime,
             (lxw_worksheet * sheet, lxw_row_t row, lxw_col_t col, lxw_datetime *datetime,
              lxw_format *format),
             (sheet, row, col, datetime, format), LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(lxw_error, worksheet_write_formula_num,
             (lxw_worksheet * sheet, lxw_row_t row, lxw_col_t col, const char *formula,
              lxw_format *format, double value),
             (sheet, row, col, formula, format, value), LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(lxw_error, worksheet_write_formula_str,
             (lxw_worksheet * sheet, lxw_row_t row, lxw_col_t col, const char *formula,
              lxw_format *format, const char *value),
             (sheet, row, col, formula, format, value), LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(lxw_error, worksheet_write_number,
             (lxw_worksheet * sheet, lxw_row_t row, lxw_col_t col, double number, lxw_format *format),
             (sheet, row, col, number, format), LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(lxw_error, worksheet_write_string,
             (lxw_worksheet * sheet, lxw_row_t row, lxw_col_t col, const char *text, lxw_format *format),
             (sheet, row, col, text, format), LXW_ERROR_CREATING_XLSX_FILE)
// The estimate's sheet: its frames, title, print setup and empty money cells.
OBLINOR_LAZY(void, format_set_font_size, (lxw_format * format, double size), (format, size), void())
OBLINOR_LAZY(void, format_set_border, (lxw_format * format, uint8_t style), (format, style), void())
OBLINOR_LAZY(void, format_set_text_wrap, (lxw_format * format), (format), void())
OBLINOR_LAZY(void, format_set_align, (lxw_format * format, uint8_t alignment), (format, alignment),
             void())
OBLINOR_LAZY(lxw_error, worksheet_write_blank,
             (lxw_worksheet * sheet, lxw_row_t row, lxw_col_t col, lxw_format *format),
             (sheet, row, col, format), LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(lxw_error, worksheet_set_row,
             (lxw_worksheet * sheet, lxw_row_t row, double height, lxw_format *format),
             (sheet, row, height, format), LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(lxw_error, worksheet_repeat_rows,
             (lxw_worksheet * sheet, lxw_row_t first, lxw_row_t last), (sheet, first, last),
             LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(void, worksheet_set_landscape, (lxw_worksheet * sheet), (sheet), void())
OBLINOR_LAZY(void, worksheet_set_portrait, (lxw_worksheet * sheet), (sheet), void())
OBLINOR_LAZY(void, worksheet_set_start_page, (lxw_worksheet * sheet, uint16_t start_page),
             (sheet, start_page), void())
OBLINOR_LAZY(void, worksheet_set_paper, (lxw_worksheet * sheet, uint8_t paper), (sheet, paper), void())
OBLINOR_LAZY(void, worksheet_fit_to_pages, (lxw_worksheet * sheet, uint16_t width, uint16_t height),
             (sheet, width, height), void())
OBLINOR_LAZY(lxw_error, worksheet_set_footer, (lxw_worksheet * sheet, const char *text),
             (sheet, text), LXW_ERROR_CREATING_XLSX_FILE)
OBLINOR_LAZY(void, worksheet_set_margins,
             (lxw_worksheet * sheet, double left, double right, double top, double bottom),
             (sheet, left, right, top, bottom), void())
OBLINOR_LAZY(char *, lxw_strerror, (lxw_error error), (error),
             const_cast<char *>(library().reason.constData()))
}
