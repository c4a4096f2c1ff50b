#include "platform/OpenEntries.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<OpenEntry *> &entries()
{
    static std::vector<OpenEntry *> all;
    return all;
}
} // namespace

OpenEntry::OpenEntry(std::function<void()> store) : m_store(std::move(store))
{
    entries().push_back(this);
}

OpenEntry::~OpenEntry()
{
    auto &all = entries();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void StoreOpenEntries()
{
    // A store may show a box, during which an entry may close: each is
    // looked up again before it is asked.
    const std::vector<OpenEntry *> now = entries();
    for (OpenEntry *e : now)
        if (std::find(entries().begin(), entries().end(), e) != entries().end() && e->m_store)
            e->m_store();
}
