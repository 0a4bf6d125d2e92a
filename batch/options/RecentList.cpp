/*
 * Moves a known item to the head in the spelling given now, or adds a new one, dropping the last
 * when full.
 */
#include "batch/options/RecentList.h"

namespace velorin {

void PushRecent(QStringList& list, const QString& item, int maximum)
{
    int found = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(item, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    if (found >= 0) {
        list.removeAt(found);
        list.prepend(item);
        return;
    }
    // A maximum of zero admits no new item.
    if (list.size() < maximum) {
        list.prepend(item);
    } else if (maximum > 0) {
        list.removeLast();
        list.prepend(item);
    }
}

}  // namespace velorin
