#pragma once
// Text the operator has typed into an in-place entry (an editor's data box,
// a grid cell) is stored when the entry is confirmed. A data file save and
// the program's end come by other roads: they store every open entry first,
// so that nothing typed is passed over without a word.

#include <functional>

class OpenEntry
{
public:
    // Known for as long as this object lives. `store` stores what its entry
    // holds typed and not yet stored (nothing when it holds nothing new); a
    // store refused tells the operator why, as a confirmed entry does.
    explicit OpenEntry(std::function<void()> store);
    ~OpenEntry();
    OpenEntry(const OpenEntry &) = delete;
    OpenEntry &operator=(const OpenEntry &) = delete;

private:
    std::function<void()> m_store;
    friend void StoreOpenEntries();
};

// Stores what every open entry holds typed, oldest entry first.
void StoreOpenEntries();
