#pragma once

// Kept out of the test source: moc does not read this raw string.
// s1: grouped romance lines, paths, writers, images from the site.
// s2: ongoing, no achievements, no romance, no paths. s3: completed, no achievements.
inline const char* const kStoryFixture = R"({
  "version": "1",
  "source": {"vk": "", "fallback": "https://www.example-game.ru/stories"},
  "stories": [{
    "id": "s1", "number": 27, "title": "Зеркала", "status": "ongoing", "writers": ["Анна"],
    "logo": "s1.webp", "logo_source": "site",
    "goals": [{"id": "s1:mirror", "kind": "mirror", "name": "Чёрные зеркала"},
              {"id": "s1:badge1", "kind": "badge1", "name": "Ключ"}],
    "achievements": [{"id": "s1:a1", "index": 1, "name": "Трещина", "icon": "a1.webp"},
                     {"id": "s1:a2", "index": 2, "icon": "a2.webp"}],
    "romance": [
      {"id": "s1:ll:a", "name": "адриан", "group": "Север", "variants": ["Адриан", "Тень"], "portraits": ["p1.webp", "p2.webp", "p3.webp"]},
      {"id": "s1:ll:b", "name": "Виола", "variants": ["Виола"], "portraits": ["p4.webp"]},
      {"id": "s1:ll:c", "name": "Северин", "group": "Север", "variants": [], "portraits": []},
      {"id": "s1:ll:d", "name": "", "group": "Юг", "variants": [], "portraits": []},
      {"id": "s1:ll:e", "name": "Ева", "variants": [], "portraits": []}
    ],
    "paths": [{"id": "s1:path:x", "options": ["Свет", "Тень"]}, {"id": "s1:path:y", "options": ["Да", "Нет", "Может"]}]
  }, {
    "id": "s2", "number": 2, "title": "Вторая", "status": "ongoing", "writers": [],
    "goals": [{"id": "s2:g", "kind": "other", "name": "Цель"}], "achievements": [],
    "romance": [{"id": "s2:ll:a", "name": "Ян", "variants": [], "portraits": []},
                {"id": "s2:ll:b", "name": "Ло", "variants": [], "portraits": []}]
  }, {
    "id": "s3", "number": 3, "title": "Третья", "status": "completed", "writers": ["Анна", "Борис"],
    "goals": [], "achievements": [], "romance": []
  }],
  "decks": []
})";
