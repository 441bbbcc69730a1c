#pragma once

// Kept out of the test source: moc does not read this raw string.
// One story and one deck using every key of the format.
inline const char* const kFixture = R"({
  "schema_version": 1,
  "version": "2024.05",
  "generated_at": "2024-05-01T10:00:00",
  "source": {"name": "Клуб", "sheet": "https://sheet", "vk": "https://vk", "telegram": "https://tg", "fallback": "https://site"},
  "stories": [{
    "id": "s1", "number": 12, "title": "Первая", "status": "completed", "writers": ["Анна", "Борис"],
    "logo": "s1.webp",
    "goals": [{"id": "g1", "kind": "mirror", "name": "Чёрные зеркала"}],
    "achievements": [{"id": "a1", "index": 1, "name": "Шаг", "icon": "a1.webp"},
                     {"id": "a2", "index": 2, "name": "Прыжок", "icon": "a2.webp"}],
    "romance": [{"id": "r1", "name": "Илья", "group": "Север", "variants": ["Тёмный", "Светлый"], "choice": true,
                 "portraits": ["r1.webp", "s1.webp"], "portrait_source": "site"}],
    "paths": [{"id": "p1", "options": ["Добро", "Зло"]}],
    "logo_source": "site"
  }],
  "decks": [{
    "id": "d1", "number": 7, "kind": "roulette", "kind_label": "Рулетка", "price": 300, "sale": "−50 %",
    "fortune_week": "июнь",
    "cards": [{"id": "c1", "index": 1, "image": "c1.webp", "cost": 3, "currency": "tea"},
              {"id": "c2", "index": 2}]
  }]
})";
