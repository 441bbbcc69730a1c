#pragma once

// A large catalog and a full progress document for the figures of the core
// and the screens: 1,000 stories (5 special goals, 30 achievements, 5 romance
// lines, 2 path axes each) and 200 decks of 40 cards; in the progress every
// goal is marked, every story has 3 playthroughs and every card is owned.

#include "catalog/catalog.h"
#include "progress/progress.h"

#include <QByteArray>

#include <memory>

namespace kivelle::bench {

constexpr int kStories = 1000;
constexpr int kDecks = 200;
constexpr int kCards = 40;

// catalog.json of the large catalog (version "2099.01", newer than any
// built-in one, so that a data directory holding it uses it).
const QByteArray& catalogBytes();
const std::shared_ptr<const Catalog>& catalog();
Progress fullProgress();

// Writes the large catalog as the downloaded one (catalog/current) and the
// full progress into a data directory; answers whether all was written.
bool writeDataDirectory(const QString& dataDir);

} // namespace kivelle::bench
