/*
 * Turns tab-separated lines into an HTML table so that the parts line up in columns. A first pass
 * finds the column count. A second pass emits one row per line.
 */
#include "ui/dialogs/TabbedTextAsColumns.h"

#include <QStringList>

#include <algorithm>

QString TabbedTextAsColumns(const QString &text)
{
    if (!text.contains(u'\t'))
        return text;
    QStringList lines = text.split(u'\n');
    qsizetype columns = 1;
    for (QString &line : lines) {
        // Dropping a trailing \r keeps CRLF text from leaving it in the last cell.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // For example, "Model:\tQ7E" has one tab and so two columns.
        columns = std::max(columns, line.count(u'\t') + 1);
    }
    // Blanks are kept as they stand: some values are padded on purpose.
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const QString &line : lines) {
        const QStringList parts = line.split(u'\t');
        html += QStringLiteral("<tr>");
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const bool last = i + 1 == parts.size();
            html += QStringLiteral("<td style=\"white-space:pre");
            if (!last)
                html += QStringLiteral("; padding-right:12px");
            html += u'"';
            // A short row's last cell spans the rest. With three columns, a one-part line gets
            // colspan 3 (columns − i, with i = 0).
            if (last && parts.size() < columns)
                html += QStringLiteral(" colspan=\"%1\"").arg(columns - i);
            html += u'>';
            // An empty line keeps its height, as it does in the plain text.
            html += parts[i].isEmpty() ? QStringLiteral("&nbsp;") : parts[i].toHtmlEscaped();
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}
