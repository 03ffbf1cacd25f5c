#!/usr/bin/python3
"""Demo data of a fictional region for the Velmora workstation.

    db/gen_demo.py [--size small|large] --out DIR

writes DIR/demo.sql and one tab-separated file per table; demo.sql loads the
files with LOAD DATA LOCAL INFILE into a database that already holds
db/schema.sql (see db/load_demo.sh).  The output depends only on the size: the
random generator is seeded with a fixed number.

small  a few municipalities, some 1,500 pupils, loads in seconds;
large  about 200,000 pupils and a million stage entries, among them one
       olympiad with about 20,000 municipal-stage entries in the first area
       (for benchmarks).

Personal names and phones of tkz_users and the SNILS of tkz_users4add are
stored as Base64 of their UTF-8 text, names normalised the way the
workstation normalises typed names.  The only account with a known password
is the demo coordinator printed at the end.
"""

import argparse
import base64
import datetime as dt
import os
import random
import sys

import bcrypt

SEED = 20260113
DEMO_LOGIN = "coordinator@velmora.local"
DEMO_PASSWORD = "Demo-2026"
CURRENT_PERIOD = 5

SIZES = {
    # areas, schools per area (min, max), pupils of the first area, of each other area
    "small": dict(areas=5, schools=(5, 8), first_area_pupils=600, other_area_pupils=230),
    "large": dict(areas=30, schools=(18, 36), first_area_pupils=50000, other_area_pupils=5200),
}

AREAS = [
    "Вельтинск (городской округ)", "Заречный район", "Озёрский район", "Сосновский район",
    "Каменский городской округ", "Береговой район", "Ключевской район", "Лесогорский район",
    "Приморский район", "Светлоярский район", "Северный район", "Степной район",
    "Тихореченский район", "Ульяновский район", "Холмогорский район", "Черемховский район",
    "Яснополянский район", "Белоозёрский район", "Верхнедонской район", "Горный район",
    "Дубравный район", "Еловский район", "Журавлёвский район", "Зеленодольский район",
    "Ивановский район", "Кедровый городской округ", "Луговой район", "Мирный городской округ",
    "Новоселковский район", "Орловский район",
]

# name, code prefix, elementary school, active, upload allowed, passing score
OLYMPIADS = [
    ("Английский язык", "АНГ", 0, 1, 1, 45), ("Астрономия", "АСТ", 0, 1, 1, 40),
    ("Биология", "БИО", 0, 1, 1, 50), ("География", "ГЕО", 0, 1, 1, 45),
    ("Информатика", "ИНФ", 0, 1, 1, 40), ("Искусство (МХК)", "МХК", 0, 1, 1, 50),
    ("История", "ИСТ", 0, 1, 1, 50), ("Литература", "ЛИТ", 0, 1, 1, 50),
    ("Математика", "МАТ", 0, 1, 1, 35), ("Немецкий язык", "НЕМ", 0, 1, 1, 45),
    ("Обществознание", "ОБЩ", 0, 1, 1, 55), ("Основы безопасности и защиты Родины", "ОБЗР", 0, 1, 1, 50),
    ("Право", "ПРА", 0, 1, 1, 50), ("Русский язык", "РУС", 0, 1, 1, 45),
    ("Технология", "ТЕХ", 0, 1, 1, 50), ("Технология (II тур)", "ТЕХ2", 0, 1, 1, 50),
    ("Физика", "ФИЗ", 0, 1, 1, 35), ("Физическая культура", "ФК", 0, 1, 1, 55),
    ("Французский язык", "ФРА", 0, 1, 1, 45), ("Химия", "ХИМ", 0, 1, 1, 40),
    ("Экология", "ЭКЛ", 0, 1, 0, 50), ("Экономика", "ЭКН", 0, 1, 1, 40),
    ("Математика (4 класс)", "МАТ4", 1, 1, 1, 30), ("Русский язык (4 класс)", "РУС4", 1, 1, 1, 30),
    ("Испанский язык", "ИСП", 0, 0, 1, 45),
]
MATH = 9  # id of "Математика": the benchmark olympiad of the first area
NO_MUNICIPAL_EDIT = {2, 13}  # olympiads whose municipal results are closed for editing

SUBJECTS = [
    "Английский язык", "Астрономия", "Биология", "География", "Информатика", "Искусство (МХК)",
    "История", "Литература", "Математика", "Немецкий язык", "Обществознание", "ОБЗР", "Право",
    "Русский язык", "Технология", "Физика", "Физическая культура", "Французский язык", "Химия",
    "Экология", "Экономика", "Начальные классы",
]

PERIODS = [(1, "2021-2022"), (2, "2022-2023"), (3, "2023-2024"), (4, "2024-2025"), (5, "2025-2026")]

SURNAMES = [
    "Иванов", "Смирнов", "Кузнецов", "Попов", "Васильев", "Петров", "Соколов", "Михайлов",
    "Новиков", "Фёдоров", "Морозов", "Волков", "Алексеев", "Лебедев", "Семёнов", "Егоров",
    "Павлов", "Козлов", "Степанов", "Николаев", "Орлов", "Андреев", "Макаров", "Никитин",
    "Захаров", "Зайцев", "Соловьёв", "Борисов", "Яковлев", "Григорьев", "Романов", "Воробьёв",
    "Сергеев", "Кузьмин", "Фролов", "Александров", "Дмитриев", "Королёв", "Гусев", "Киселёв",
    "Ильин", "Максимов", "Поляков", "Сорокин", "Виноградов", "Ковалёв", "Белов", "Медведев",
    "Антонов", "Тарасов", "Жуков", "Баранов", "Филиппов", "Комаров", "Давыдов", "Беляев",
    "Герасимов", "Богданов", "Осипов", "Сидоров", "Матвеев", "Титов", "Марков", "Миронов",
    "Крылов", "Куликов", "Карпов", "Власов", "Мельников", "Денисов", "Гаврилов", "Тихонов",
    "Казаков", "Афанасьев", "Данилов", "Савельев", "Тимофеев", "Фомин", "Чернов", "Абрамов",
    "Мартынов", "Ефимов", "Федотов", "Щербаков", "Назаров", "Калинин", "Исаев", "Чернышёв",
    "Быков", "Маслов", "Родионов", "Коновалов", "Лазарев", "Воронин", "Климов", "Филатов",
    "Пономарёв", "Голубев", "Кудрявцев", "Прохоров", "Наумов", "Потапов", "Журавлёв", "Овчинников",
    "Трофимов", "Леонов", "Соболев", "Ермаков", "Колесников", "Гончаров", "Емельянов", "Никифоров",
    "Грачёв", "Котов", "Гришин", "Ефремов", "Архипов", "Громов", "Кириллов", "Малышев",
    "Панов", "Моисеев", "Румянцев", "Акимов", "Кондратьев", "Бирюков", "Горбунов", "Анисимов",
    "Еремин", "Тихомиров", "Галкин", "Лукьянов", "Михеев", "Скворцов", "Юдин", "Белоусов",
    "Нестеров", "Симонов", "Прокофьев", "Харитонов", "Князев", "Цветков", "Левин", "Митрофанов",
    "Воронцов", "Аксёнов", "Софронов", "Мальцев", "Логинов", "Горшков", "Савин", "Краснов",
    "Майоров", "Демидов", "Елисеев", "Рыбаков", "Сафонов", "Плотников", "Дёмин", "Хохлов",
    "Жданов", "Островский", "Покровский", "Вишневский", "Заславский", "Яровой", "Ким", "Шевченко",
    "Бондаренко", "Коваленко", "Лысенко", "Цой", "Хан", "Гарипов", "Сафин", "Юсупов",
]
MALE_NAMES = [
    "Александр", "Максим", "Михаил", "Артём", "Иван", "Дмитрий", "Кирилл", "Андрей", "Егор",
    "Никита", "Илья", "Алексей", "Матвей", "Тимофей", "Роман", "Владимир", "Ярослав", "Фёдор",
    "Георгий", "Константин", "Лев", "Николай", "Степан", "Марк", "Павел", "Арсений", "Денис",
    "Даниил", "Глеб", "Сергей", "Евгений", "Виктор", "Олег", "Юрий", "Антон", "Вадим",
]
FEMALE_NAMES = [
    "Анастасия", "Мария", "Анна", "Виктория", "Екатерина", "Наталья", "Марина", "Полина",
    "София", "Дарья", "Алиса", "Ксения", "Александра", "Елена", "Ольга", "Татьяна", "Ирина",
    "Вероника", "Варвара", "Арина", "Ева", "Валерия", "Юлия", "Милана", "Кира", "Ульяна",
    "Василиса", "Алёна", "Светлана", "Людмила", "Галина", "Надежда", "Любовь", "Вера",
]
PATRONYMICS = [  # (male, female)
    ("Александрович", "Александровна"), ("Сергеевич", "Сергеевна"), ("Андреевич", "Андреевна"),
    ("Дмитриевич", "Дмитриевна"), ("Николаевич", "Николаевна"), ("Алексеевич", "Алексеевна"),
    ("Владимирович", "Владимировна"), ("Михайлович", "Михайловна"), ("Евгеньевич", "Евгеньевна"),
    ("Юрьевич", "Юрьевна"), ("Викторович", "Викторовна"), ("Игоревич", "Игоревна"),
    ("Олегович", "Олеговна"), ("Павлович", "Павловна"), ("Петрович", "Петровна"),
    ("Иванович", "Ивановна"), ("Васильевич", "Васильевна"), ("Анатольевич", "Анатольевна"),
    ("Константинович", "Константиновна"), ("Романович", "Романовна"), ("Ильич", "Ильинична"),
    ("Никитич", "Никитична"), ("Максимович", "Максимовна"), ("Артёмович", "Артёмовна"),
    ("Денисович", "Денисовна"), ("Вадимович", "Вадимовна"), ("Геннадьевич", "Геннадьевна"),
]
POSTS = [
    "Учитель математики", "Учитель физики", "Учитель русского языка и литературы",
    "Учитель истории и обществознания", "Учитель биологии", "Учитель химии",
    "Учитель информатики", "Учитель английского языка", "Учитель географии",
    "Учитель физической культуры", "Заместитель директора по УВР", "Педагог-организатор",
]
TRANSLIT = dict(zip(
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
    ["a", "b", "v", "g", "d", "e", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p", "r",
     "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "", "y", "", "e", "yu", "ya"]))

RTF_ANNOUNCEMENT = (
    "Уважаемые муниципальные координаторы!\n"
    "Муниципальный этап всероссийской олимпиады школьников 2025-2026 учебного года "
    "проводится с 10 ноября по 20 декабря.\n"
    "Рейтинги муниципального этапа необходимо сформировать до 25 декабря, "
    "заявки на региональный этап - до 10 января.\n"
    "Образовательный центр \"Тавелин\""
)


def my_ucfirst(text):
    """Typed names as the workstation stores them: trimmed, Latin capitals
    lowered, the first letter and the one after the first hyphen raised."""
    s = text.strip()
    if not s:
        return ""
    s = "".join(c.lower() if "A" <= c <= "Z" else c for c in s)
    s = s[0].upper() + s[1:]
    h = s.find("-")
    if 0 <= h < len(s) - 1:
        s = s[:h + 1] + s[h + 1].upper() + s[h + 2:]
    return s


def b64(text):
    return base64.b64encode(text.encode("utf-8")).decode("ascii")


def female_surname(s):
    for end, fem in (("ский", "ская"), ("цкий", "цкая"), ("ой", "ая"), ("ов", "ова"), ("ёв", "ёва"),
                     ("ев", "ева"), ("ин", "ина"), ("ын", "ына")):
        if s.endswith(end):
            return s[:-len(end)] + fem
    return s  # Ким, Шевченко, Цой ...


def translit(s):
    return "".join(TRANSLIT.get(c, c) for c in s.lower())


def rtf_escape(text):
    """RTF in 8-bit characters: Cyrillic as \\'hh of windows-1251."""
    out = []
    for ch in text:
        if ch == "\n":
            out.append("\\par\n")
        elif ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.append("\\'%02x" % ch.encode("cp1251")[0])
    return "".join(out)


def announcement_rtf():
    lines = RTF_ANNOUNCEMENT.split("\n")
    body = ("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
            "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n"
            "{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green0\\blue128;}\n"
            "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs28 " + rtf_escape(lines[0]) + "\\b0\\par\n"
            "\\pard\\cf2\\fs22 " + rtf_escape("\n".join(lines[1:-1])) + "\\par\n"
            "\\pard\\qr\\cf0\\i " + rtf_escape(lines[-1]) + "\\i0\\par\n}")
    return body


class Table:
    """Rows of one table, streamed to a tab-separated file for LOAD DATA."""

    def __init__(self, folder, name, columns):
        self.name = name
        self.columns = columns
        self.count = 0
        self.path = os.path.abspath(os.path.join(folder, name + ".tsv"))
        self.file = open(self.path, "w", encoding="utf-8", newline="\n")

    def add(self, *values):
        assert len(values) == len(self.columns), (self.name, values)
        self.file.write("\t".join(self.cell(v) for v in values))
        self.file.write("\n")
        self.count += 1

    @staticmethod
    def cell(v):
        if v is None:
            return "\\N"
        if isinstance(v, float):
            return ("%.2f" % v).rstrip("0").rstrip(".")
        s = str(v)
        return s.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")

    def close(self):
        self.file.close()


class Region:
    def __init__(self, size, folder):
        self.folder = folder
        self.cfg = SIZES[size]
        self.size = size
        self.rnd = random.Random(SEED)
        self.t = {}
        self.next_user = 1
        self.emails = set()

    def table(self, name, columns):
        self.t[name] = Table(self.folder, name, columns)
        return self.t[name]

    # -- people ---------------------------------------------------------------
    def person(self, male=None):
        r = self.rnd
        if male is None:
            male = r.random() < 0.5
        surname = r.choice(SURNAMES)
        if not male:
            surname = female_surname(surname)
        if r.random() < 0.004:
            surname = surname + "-" + female_surname(r.choice(SURNAMES)).lower() if not male \
                else surname + "-" + r.choice(SURNAMES).lower()
        name = r.choice(MALE_NAMES if male else FEMALE_NAMES)
        patronymic = r.choice(PATRONYMICS)[0 if male else 1]
        # Some names arrive typed in lower case; the normalisation raises them.
        if r.random() < 0.05:
            surname, name = surname.lower(), name.lower()
        return male, my_ucfirst(surname), my_ucfirst(name), my_ucfirst(patronymic)

    def phone(self):
        r = self.rnd
        return "+7 9%02d %03d-%02d-%02d" % (r.randrange(100), r.randrange(1000), r.randrange(100), r.randrange(100))

    def email(self, surname, name, domain):
        base = "%s.%s" % (translit(name)[:1], translit(surname).replace("-", ""))
        e = "%s@%s" % (base, domain)
        n = 1
        while e in self.emails:
            n += 1
            e = "%s%d@%s" % (base, n, domain)
        self.emails.add(e)
        return e

    def user_id(self):
        uid = self.next_user
        self.next_user += 1
        return uid

    # -- build ----------------------------------------------------------------
    def build(self):
        r = self.rnd
        cfg = self.cfg
        ta = self.table("tkz_areas", ["id", "name"])
        self.areas = list(range(1, cfg["areas"] + 1))
        for a in self.areas:
            ta.add(a, AREAS[a - 1])

        tp = self.table("tkz_periods", ["id", "name", "active"])
        for pid, name in PERIODS:
            tp.add(pid, name, 1 if pid == CURRENT_PERIOD else 0)

        te = self.table("tkz_educationallist", ["id", "nameEdu", "ElementarySchool", "isActive",
                                                "PrefixEncrypt", "passingScore", "permission"])
        for i, (name, prefix, elem, active, upload, passing) in enumerate(OLYMPIADS, 1):
            te.add(i, name, elem, active, prefix, float(passing), upload)
        self.olymp_main = [i for i, o in enumerate(OLYMPIADS, 1) if o[2] == 0 and o[3] == 1]
        self.olymp_elem = [i for i, o in enumerate(OLYMPIADS, 1) if o[2] == 1 and o[3] == 1]

        tperm = self.table("tkz_permission", ["educationlListID", "levelMunicipal"])
        for i in range(1, len(OLYMPIADS) + 1):
            tperm.add(i, 0 if i in NO_MUNICIPAL_EDIT else 1)

        ts = self.table("tkz_subjects", ["id", "name"])
        for i, name in enumerate(SUBJECTS, 1):
            ts.add(i, name)

        self.build_schools()
        self.build_staff()
        self.build_thresholds()
        self.build_groups()
        self.build_maintainers()
        self.build_pupils()
        self.build_support()

    def build_schools(self):
        r = self.rnd
        tsch = self.table("tkz_schools", ["id", "area_id", "name", "fullname", "adress", "phone", "email",
                                          "schoolstatusID", "isActive"])
        tsize = self.table("tkz_studentsize", ["schoolID"] + ["class%d" % k for k in range(1, 12)]
                           + ["ovz%d" % k for k in range(1, 12)])
        self.schools = {}  # area -> [(id, fullname)] of active schools
        sid = 0
        for a in self.areas:
            town = AREAS[a - 1].split(" ")[0]
            lo, hi = self.cfg["schools"]
            n = r.randint(lo, hi) if a > 1 else hi + 2
            self.schools[a] = []
            for k in range(1, n + 1):
                sid += 1
                rural = a > 1 and r.random() < 0.45
                if k % 9 == 0:
                    short = "МАОУ «Гимназия №%d»" % k
                    full = "Муниципальное автономное общеобразовательное учреждение «Гимназия №%d» (%s)" % (k, town)
                elif k % 7 == 0:
                    short = "МБОУ «Лицей №%d»" % k
                    full = "Муниципальное бюджетное общеобразовательное учреждение «Лицей №%d» (%s)" % (k, town)
                else:
                    short = "МБОУ СОШ №%d" % k
                    full = ("Муниципальное бюджетное общеобразовательное учреждение «Средняя общеобразовательная "
                            "школа №%d» (%s)" % (k, town))
                street = r.choice(["ул. Ленина", "ул. Школьная", "ул. Мира", "пр. Победы", "ул. Садовая",
                                   "ул. Молодёжная", "ул. Советская", "ул. Лесная"])
                adress = "%s, %s, д. %d" % (town, street, r.randint(1, 120))
                phone = "8 (%03d) %02d-%02d-%02d" % (r.randint(300, 499), r.randrange(100), r.randrange(100), r.randrange(100))
                email = "school%d@edu.velmora.local" % sid
                # Gaps the registry shows as "Не определен".
                if r.random() < 0.08:
                    adress = None
                if r.random() < 0.08:
                    phone = ""
                if r.random() < 0.06:
                    email = None
                active = 0 if (k == n and a % 2 == 0) else 1
                tsch.add(sid, a, short, full, adress, phone, email, 2 if rural else 1, active)
                if active:
                    self.schools[a].append((sid, full))
                # Pupil counts: some schools never reported, some reported zeros.
                roll = r.random()
                if roll < 0.07:
                    continue
                if roll < 0.10:
                    tsize.add(sid, *([0] * 22))
                    continue
                base = r.randint(8, 30) if rural else r.randint(40, 120)
                counts = [max(0, int(base * r.uniform(0.7, 1.2))) for _ in range(11)]
                ovz = [min(c, r.choice([0, 0, 0, 1, 1, 2, 3])) for c in counts]
                tsize.add(sid, *(counts + ovz))
            if a == 1:
                # A school opened this year: active, but with no coordinator, no
                # pupil counts, no pupils and so no applications or participants.
                sid += 1
                k = n + 1
                tsch.add(sid, a, "МБОУ «Начальная школа №%d»" % k,
                         "Муниципальное бюджетное общеобразовательное учреждение «Начальная школа №%d» (%s)" % (k, town),
                         "%s, ул. Новая, д. 1" % town, None, None, 1, 1)

    def staff_user(self, role, area, school, active=1, created=None):
        """A staff account: Base64 names and phone, an unusable password."""
        male, surname, name, patronymic = self.person()
        uid = self.user_id()
        email = self.email(surname, name, "edu.velmora.local")
        created = created or dt.date(2024, 8, 20) + dt.timedelta(days=self.rnd.randrange(400))
        self.t["tkz_users"].add(uid, role, b64(surname), b64(name), b64(patronymic), b64(self.phone()), email,
                                self.locked_hash, area, school, created.isoformat(),
                                (created + dt.timedelta(days=self.rnd.randrange(60))).isoformat(), active)
        return uid, surname, name, patronymic

    def build_staff(self):
        r = self.rnd
        # Every account but the demo one gets a well-formed hash whose digest is
        # random: no password is known to produce it, so nobody signs in there.
        alphabet = "./ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
        self.locked_hash = "$2a$10$" + "".join(r.choice(alphabet) for _ in range(53))
        tu = self.table("tkz_users", ["id", "roleID", "surname", "name", "patronymic", "phone", "email",
                                      "password", "areaID", "schoolID", "dateCreate", "dateLastEnter",
                                      "isActive"])
        t3 = self.table("tkz_users3add", ["user_id", "placeWork", "postWork"])
        tue = self.table("tkz_userseducation", ["usersID", "educationListID", "periodsID", "classPart"])

        # The demo coordinator of the first area: the one known password.
        salt = "$2a$10$" + "".join(r.choice(alphabet) for _ in range(21)) + "e"
        demo_hash = bcrypt.hashpw(DEMO_PASSWORD.encode(), salt.encode()).decode()
        self.demo_id = self.user_id()
        first_school = self.schools[1][0][0]
        tu.add(self.demo_id, 3, b64("Смирнова"), b64("Елена"), b64("Викторовна"), b64("+7 912 345-67-89"),
               DEMO_LOGIN, demo_hash, 1, first_school, "2023-08-28", "2025-12-01", 1)
        self.emails.add(DEMO_LOGIN)
        t3.add(self.demo_id, "Управление образования администрации городского округа Вельтинск",
               "Главный специалист")

        self.school_coord = {}
        for a in self.areas:
            for sid, full in self.schools[a]:
                if r.random() < 0.12:
                    continue  # schools without a coordinator
                uid, *_ = self.staff_user(7, a, sid, active=0 if r.random() < 0.05 else 1)
                self.school_coord[sid] = uid
                if r.random() < 0.8:
                    t3.add(uid, full, r.choice(["Заместитель директора по УВР", "Педагог-организатор", "Учитель"]))
                else:
                    t3.add(uid, "Не определено", "Не определена")
            first_role = r.choice([10, 11])
            for i in range(r.randint(4, 9) if a == 1 else r.randint(2, 5)):
                role = first_role if i % 2 == 0 else 21 - first_role  # both levels of experts
                sid = r.choice(self.schools[a])[0]
                uid, *_ = self.staff_user(role, a, sid, active=0 if r.random() < 0.07 else 1)
                t3.add(uid, "Не определено", "Не определена")
                for subj in r.sample(range(1, len(SUBJECTS) + 1), r.randint(1, 2)):
                    tue.add(uid, subj, None, None)

    def build_thresholds(self):
        r = self.rnd
        tw = self.table("tkz_winnermo", ["areaID", "eduID", "classStudy", "prizeWinnerMin", "prizeWinnerMax", "Winner"])
        self.thresholds = {}
        for a in self.areas:
            for e in self.olymp_main:
                base = OLYMPIADS[e - 1][5]
                for c in range(5, 12):
                    lo = float(base + r.randint(-5, 10))
                    hi = lo + r.randint(15, 25)
                    win = hi + 0.5
                    self.thresholds[(a, e, c)] = (lo, hi, win)
                    tw.add(a, e, c, lo, hi, win)

    def build_groups(self):
        tg = self.table("tkz_summingup", ["EduID", "isActive"] + ["class%d" % k for k in range(1, 12)] + ["gender", "ovz"])

        def group(e, classes, gender=-1, ovz=-1, active=1):
            tg.add(e, active, *[1 if k in classes else 0 for k in range(1, 12)], gender, ovz)

        for e in self.olymp_main:
            if e == 18:  # physical education: boys and girls apart
                group(e, {7, 8}, 1)
                group(e, {7, 8}, 0)
                group(e, {9, 10, 11}, 1)
                group(e, {9, 10, 11}, 0)
                continue
            group(e, {7, 8})
            group(e, {9})
            group(e, {10})
            group(e, {11})
            group(e, {5, 6}, active=0)
            group(e, {9, 10, 11})
        for e in self.olymp_elem:
            group(e, {4})

    def build_maintainers(self):
        r = self.rnd
        tm = self.table("tkz_maintainer", ["id", "areaID", "surname", "name", "patronymic", "post",
                                           "educationalOrg", "eMail", "phone", "hotel", "dateIn", "dateOut",
                                           "isActive"])
        self.maintainers = {}
        mid = 146
        for a in self.areas:
            self.maintainers[a] = []
            for k in range(r.randint(3, 5)):
                mid += 1
                male, surname, name, patronymic = self.person()
                active = 0 if k == 3 else 1
                hotel = 1 if (a != 1 and r.random() < 0.6) else 0
                tm.add(mid, a, surname, name, patronymic, r.choice(POSTS), r.choice(self.schools[a])[1],
                       self.email(surname, name, "edu.velmora.local"), self.phone(), hotel,
                       "2026-01-19" if hotel else None, "2026-01-24" if hotel else None, active)
                if active:
                    self.maintainers[a].append(mid)

    def build_pupils(self):
        r = self.rnd
        cfg = self.cfg
        tu = self.t["tkz_users"]
        t4 = self.table("tkz_users4add", ["usersID", "classStudy", "birthday", "citizenship", "gender", "snils",
                                          "INN", "ovz"])
        tue = self.t["tkz_userseducation"]
        tm = self.table("tkz_usersmentor", ["usersID", "educationListID", "periodsID", "usersmentortypeID",
                                            "surname", "name", "patronymic", "placeOfwork", "postWork", "phone",
                                            "email"])
        tapp = self.table("tkz_application", ["userID", "classStudy", "classPart", "educationlListID",
                                              "levelolimpID", "periodID", "areaID", "koordID", "actionareaID",
                                              "hotel", "dateIn", "dateOut", "maintainerID", "statusparticipantID",
                                              "result", "dateReg"])
        self.works = []  # (area, user, olympiad) of regional entries with scanned works
        self.event_pupils = []  # (user, area, class) of some pupils for the regional events
        large = self.size == "large"
        for a in self.areas:
            n = cfg["first_area_pupils"] if a == 1 else cfg["other_area_pupils"]
            schools = self.schools[a]
            for _ in range(n):
                sid, sfull = r.choice(schools)
                male, surname, name, patronymic = self.person()
                uid = self.user_id()
                cls = r.choices(range(4, 12), weights=[6, 14, 14, 14, 14, 14, 12, 12])[0]
                created = dt.date(2021 + r.randrange(5), 9, 1) + dt.timedelta(days=r.randrange(60))
                if created > dt.date(2025, 10, 20):
                    created = dt.date(2025, 10, 20)
                if r.random() < 0.01:
                    created = dt.date(2025, 11, 10) + dt.timedelta(days=r.randrange(20))  # late registrations
                active = 0 if r.random() < 0.02 else 1
                tu.add(uid, 4, b64(surname), b64(name), b64(patronymic), b64(self.phone()),
                       self.email(surname, name, "pupil.velmora.local"), self.locked_hash, a, sid,
                       created.isoformat(), (created + dt.timedelta(days=r.randrange(90))).isoformat(), active)
                if r.random() < 0.004:
                    continue  # registered, but the participant row never made it
                birthday = dt.date(2025 - cls - 7, 1, 1) + dt.timedelta(days=r.randrange(365))
                snils = "%03d-%03d-%03d %02d" % (r.randrange(1000), r.randrange(1000), r.randrange(1000), r.randrange(100))
                inn = "".join(str(r.randrange(10)) for _ in range(12)) if r.random() < 0.7 else ""
                t4.add(uid, cls, birthday.isoformat(), "РФ" if r.random() < 0.98 else "Республика Беларусь",
                       1 if male else 0, b64(snils) if r.random() < 0.9 else None, inn, 1 if r.random() < 0.03 else 0)
                if active:
                    self.pupil_entries(uid, a, sid, sfull, cls, large, tue, tm, tapp)
                    if cls >= 5 and r.random() < 0.08 and len(self.event_pupils) < 150:
                        self.event_pupils.append((uid, a, cls))

    def pupil_entries(self, uid, a, sid, sfull, cls, large, tue, tm, tapp):
        r = self.rnd
        koord = self.school_coord.get(sid, self.demo_id)
        # The current year: choices, mentors and the three stages.
        pool = self.olymp_elem if cls == 4 else self.olymp_main
        k = min(len(pool), r.choices([0, 1, 2, 3, 4, 5], weights=[8, 22, 28, 22, 13, 7])[0])
        chosen = r.sample(pool, k)
        if a == 1 and large and cls >= 7 and MATH not in chosen and r.random() < 0.85:
            chosen.append(MATH)
        for e in chosen:
            part = cls + 1 if (cls < 11 and r.random() < 0.04) else cls
            tue.add(uid, e, CURRENT_PERIOD, part)
            self.mentor(uid, e, sfull, tm)
            self.stages(uid, a, cls, part, e, CURRENT_PERIOD, koord, tapp, bench=(a == 1 and large and e == MATH))
        # Last year and the year before: fewer olympiads, same pupil.
        for back in (1, 2):
            old = cls - back
            if old < 5 or r.random() < (0.35 if back == 1 else 0.6):
                continue
            period = CURRENT_PERIOD - back
            for e in r.sample(self.olymp_main, r.choice([1, 1, 2, 2, 3])):
                if back == 1:
                    tue.add(uid, e, period, old)
                self.stages(uid, a, old, old, e, period, koord, tapp, bench=False)

    def mentor(self, uid, e, sfull, tm):
        r = self.rnd
        if r.random() < 0.12:  # made with the choice, not filled in yet
            tm.add(uid, e, CURRENT_PERIOD, 1, None, None, None, None, None, None, None)
            return
        male, surname, name, patronymic = self.person()
        mtype = r.choices([1, 2, 3, 5], weights=[85, 8, 4, 3])[0]
        tm.add(uid, e, CURRENT_PERIOD, mtype, surname, name, patronymic, sfull, r.choice(POSTS), self.phone(),
               self.email(surname, name, "edu.velmora.local") if r.random() < 0.7 else "")

    def stages(self, uid, a, cls, part, e, period, koord, tapp, bench):
        r = self.rnd
        year = 2020 + period  # autumn of the school year
        # School stage.
        result = round(max(0.0, min(100.0, r.gauss(42, 20))) * 2) / 2
        status1 = 5 if result >= 85 else 10 if result >= 65 else 1
        reg1 = dt.datetime(year, 9, 10, 8) + dt.timedelta(minutes=r.randrange(60 * 24 * 30))
        tapp.add(uid, cls, part, e, 1, period, a, koord, a, 0, None, None, 146, status1, result, reg1)
        if cls < 7 or OLYMPIADS[e - 1][2]:
            return
        passing = self.thresholds.get((a, e, part), (40.0,))[0]
        advance = result >= passing - 10 or r.random() < 0.03
        if bench:
            advance = r.random() < 0.78
        if not advance:
            return
        # Municipal stage: a copy of the school entry, scored and ranked.
        reg2 = dt.datetime(year, 11, 2, 9) + dt.timedelta(minutes=r.randrange(60 * 24 * 5))
        lo, hi, win = self.thresholds.get((a, e, part), (45.0, 65.0, 65.5))
        if r.random() < 0.04:
            result2, status2 = 0.0, 14
        else:
            result2 = round(max(0.0, min(100.0, r.gauss(48, 18))) * 2) / 2
            status2 = 6 if result2 >= win else 12 if lo <= result2 <= hi else 3
            if status2 == 3 and r.random() < 0.02:
                status2 = r.choice([8, 9])
        if period == CURRENT_PERIOD and a in (2, 4) and r.random() < 0.5:
            status2, result2 = 3, 0.0  # areas still entering scores this year
        tapp.add(uid, cls, part, e, 2, period, a, koord, a, 0, None, None, 146, status2, result2, reg2)
        if cls < 9 or status2 not in (6, 12) or r.random() < 0.35:
            return
        # Regional stage: the area's application, with venue and travel details.
        reg3 = dt.datetime(year, 12, 26, 10) + dt.timedelta(minutes=r.randrange(60 * 24 * 7))
        people = self.maintainers[a]
        detailed = r.random() < 0.7
        hotel = 1 if (detailed and a != 1 and r.random() < 0.7) else 0
        maint = r.choice(people) if detailed and people else 146
        venue = 1
        if period == CURRENT_PERIOD:
            status3, result3 = 4, 0.0
            if detailed and r.random() < 0.5:
                self.works.append((a, uid, e))
        else:
            result3 = round(max(0.0, min(100.0, r.gauss(50, 20))) * 2) / 2
            status3 = 7 if result3 >= 80 else 11 if result3 >= 60 else 4
        d_in = dt.date(year + 1, 1, 19) if detailed else None
        d_out = dt.date(year + 1, 1, 24) if detailed else None
        tapp.add(uid, cls, part, e, 3, period, a, self.demo_id, venue, hotel, d_in and d_in.isoformat(),
                 d_out and d_out.isoformat(), maint, status3, result3, reg3)

    def build_support(self):
        r = self.rnd
        # Regional events outside the olympiad, with a few choices and entries.
        ter = self.table("tkz_educationallist_reg", ["id", "nameEdu", "isActive", "idPeriod"])
        events = [("Региональный конкурс «Юный исследователь»", 5), ("Олимпиада «Знатоки родного края»", 5),
                  ("Турнир юных математиков Вельтинской области", 5), ("Конкурс проектов «Инженеры будущего»", 5),
                  ("Олимпиада «Знатоки родного края»", 4)]
        for i, (name, period) in enumerate(events, 1):
            ter.add(i, name, 1 if period == CURRENT_PERIOD else 0, period)
        tuer = self.table("tkz_userseducation_reg", ["usersID", "educationListID", "periodsID", "classPart"])
        tar = self.table("tkz_application_reg", ["userID", "educationListID", "periodID", "areaID", "classStudy",
                                                 "classPart", "statusparticipantID", "result", "dateReg"])
        for usersID, area, cls in self.event_pupils:
            ev = r.randint(1, 4)
            tuer.add(usersID, ev, CURRENT_PERIOD, cls)
            tar.add(usersID, ev, CURRENT_PERIOD, area, cls, cls, 1, 0.0, "2025-10-15 12:00:00")

        # Scanned works of regional-stage participants; graded ones for a part.
        tun = self.table("tkz_untestedwork", ["areas_id", "user_id", "period_id", "educationallistID", "extFile", "bodyFile"])
        tte = self.table("tkz_testedwork", ["areas_id", "user_id", "period_id", "educationList_id", "extFile", "bodyFile"])
        for a, uid, e in self.works:
            name = "%s_%d_%d_%d.pdf" % (OLYMPIADS[e - 1][1], e, CURRENT_PERIOD, uid)
            tun.add(a, uid, CURRENT_PERIOD, e, "pdf", name)
            if r.random() < 0.4:
                tte.add(a, uid, CURRENT_PERIOD, e, "pdf", name)

        tpu = self.table("tkz_permissionuser", ["roleID", "MenuItem", "permission"])
        for item in ["N4", "N5", "N6", "N7", "N8", "N9", "N21", "N22", "N143", "N17"]:
            tpu.add(3, item, 1)
        for item, perm in [("N4", 0), ("N5", 0), ("N6", 1), ("N7", 0)]:
            tpu.add(7, item, perm)

        tadv = self.table("tkz_advertisement1", ["roleID", "isActive", "BodyAdv", "ColorCanvas"])
        tadv.add(3, 1, announcement_rtf(), 0x00E6F5FF)  # 0x00BBGGRR: a light cream
        tadv.add(7, 0, "{\\rtf1\\ansi\\ansicpg1251 " + rtf_escape("Объявление для школьных координаторов") + "\\par}", 0x00FFFFFF)

        tup = self.table("tkz_updatearm", ["roleID", "Version"])
        tup.add(3, "v5.0.0 build 22")
        tup.add(2, "v4.1.0 build 8")
        tup.add(7, "v3.2.1 build 14")

        tmeth = self.table("tkz_methodology", ["educationlListID", "periodID", "comment", "bodyFile"])
        for e, period, kind in [(9, 5, "Задания"), (9, 5, "Критерии оценивания"), (17, 5, "Задания"),
                                (14, 5, "Задания"), (5, 5, "Задания и решения"), (3, 4, "Задания"),
                                (9, 4, "Задания"), (7, 4, "Критерии оценивания"), (1, 5, "Тексты для аудирования")]:
            prefix = translit(OLYMPIADS[e - 1][0]).replace(" ", "_").replace("(", "").replace(")", "")
            tmeth.add(e, period, "%s муниципального этапа, %s" % (kind, PERIODS[period - 1][1]),
                      "%s_%s_me_%s.pdf" % (prefix, PERIODS[period - 1][1], translit(kind.split()[0])))

    # -- output ---------------------------------------------------------------
    def write(self):
        out = ["-- Velmora demo data (%s), made by db/gen_demo.py; load into db/schema.sql." % self.size,
               "SET NAMES utf8mb4;", "SET unique_checks=0;", "SET autocommit=0;"]
        order = ["tkz_areas", "tkz_periods", "tkz_educationallist", "tkz_permission", "tkz_subjects",
                 "tkz_schools", "tkz_studentsize", "tkz_users", "tkz_users3add", "tkz_users4add",
                 "tkz_userseducation", "tkz_usersmentor", "tkz_winnermo", "tkz_summingup", "tkz_maintainer",
                 "tkz_application", "tkz_educationallist_reg", "tkz_userseducation_reg", "tkz_application_reg",
                 "tkz_untestedwork", "tkz_testedwork", "tkz_permissionuser", "tkz_advertisement1",
                 "tkz_updatearm", "tkz_methodology"]
        assert sorted(order) == sorted(self.t), set(self.t) ^ set(order)
        for name in order:
            t = self.t[name]
            t.close()
            path = t.path
            out.append("LOAD DATA LOCAL INFILE '%s' INTO TABLE `%s` CHARACTER SET utf8mb4 "
                       "FIELDS TERMINATED BY '\\t' ESCAPED BY '\\\\' LINES TERMINATED BY '\\n' (%s);"
                       % (path.replace("\\", "\\\\").replace("'", "\\'"), name,
                          ", ".join("`%s`" % c for c in t.columns)))
            out.append("COMMIT;")
        out.append("SET unique_checks=1;")
        with open(os.path.join(self.folder, "demo.sql"), "w", encoding="utf-8") as f:
            f.write("\n".join(out) + "\n")

    def summary(self):
        counts = {n: t.count for n, t in self.t.items()}
        return ("areas %(tkz_areas)d, schools %(tkz_schools)d, users %(tkz_users)d, "
                "entries %(tkz_application)d" % counts)


def main():
    ap = argparse.ArgumentParser(description="Deterministic demo data of the Velmora database.")
    ap.add_argument("--size", choices=sorted(SIZES), default="small")
    ap.add_argument("--out", required=True, help="folder for demo.sql and the data files")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    region = Region(args.size, args.out)
    region.build()
    region.write()
    print("demo data (%s): %s" % (args.size, region.summary()))
    print("demo coordinator: login %s, password %s" % (DEMO_LOGIN, DEMO_PASSWORD))
    return 0


if __name__ == "__main__":
    sys.exit(main())
