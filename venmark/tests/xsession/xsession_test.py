#!/usr/bin/env python3
"""The real program on an X server with a window manager, typed into key by
key through the X server (xdotool), as a user at the keyboard types.

  xsession_test.py CASE PROGRAM FIXTURE

CASE names one of the cases below; PROGRAM is venmark, FIXTURE the helper
that makes the database and reads the stored documents back. Each run keeps
to a temporary folder of its own (HOME, the XDG folders, the database) and
an X display of its own. Without Xvfb, openbox, xdotool or xwininfo the case
is skipped (exit code 77).

Waits are on window states (a window shown, active, gone; a popup menu open),
each bounded; no fixed pauses.
"""
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
TOOLS = ["Xvfb", "openbox", "xdotool", "xwininfo"]
WAIT = 20.0  # seconds any one window state may take to come


class Failure(Exception):
    pass


class Session:
    """Xvfb, openbox and the program, in a temporary home."""

    def __init__(self, program, fixture):
        self.program = program
        self.fixture = fixture
        self.root = tempfile.mkdtemp(prefix="kalder-xsession-")
        home = os.path.join(self.root, "home")
        runtime = os.path.join(self.root, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "KALDER_PROGRAM_DIR": os.path.dirname(os.path.abspath(program)),
            "LANG": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
        }
        self.processes = []
        self.main = None

    # --- the display -------------------------------------------------------

    def start(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write], env=self.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        self.processes.append(xvfb)
        display = b""
        deadline = time.monotonic() + WAIT
        while not display.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read], [], [], left)[0]:
                raise Failure("Xvfb gave no display")
            chunk = os.read(read, 16)
            if not chunk:
                raise Failure("Xvfb ended")
            display += chunk
        os.close(read)
        self.env["DISPLAY"] = ":" + display.decode().strip()
        self.spawn(["openbox", "--sm-disable"])
        # The window manager is up once it answers for the desktops.
        self.until(lambda: self.run(["xdotool", "get_num_desktops"], check=False)
                   is not None, "the window manager")

    def spawn(self, argv):
        process = subprocess.Popen(argv, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.root, ignore_errors=True)

    # --- tools -------------------------------------------------------------

    def run(self, argv, check=True):
        done = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                              timeout=WAIT)
        if done.returncode != 0:
            if check:
                raise Failure("%s: %s" % (" ".join(argv), done.stderr.strip()))
            return None
        return done.stdout

    def until(self, test, what):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            value = test()
            if value:
                return value
            time.sleep(0.05)
        raise Failure("waited in vain for " + what + "; " + self.describe())

    def windows(self):
        """The program's windows that are shown: (id, name, popup)."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--classname", "^venmark$"],
                       check=False) or ""
        found = []
        for line in out.split():
            info = self.run(["xwininfo", "-id", line], check=False) or ""
            name = self.run(["xdotool", "getwindowname", line], check=False) or ""
            found.append((line, name.strip(), "Override Redirect State: yes" in info))
        return found

    def active(self):
        out = self.run(["xdotool", "getactivewindow"], check=False)
        return out.strip() if out else None

    def describe(self):
        names = ["%s%s" % (name or "?", " (popup)" if popup else "")
                 for _, name, popup in self.windows()]
        active = self.active()
        active_name = self.run(["xdotool", "getwindowname", active], check=False) if active else ""
        return "shown: %s; active: %s" % (", ".join(names) or "none",
                                          (active_name or "none").strip())

    def keys(self, *keys):
        self.run(["xdotool", "key", "--delay", "30"] + list(keys))

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "30", text])

    def click(self, wid, x, y):
        """A click of the left button at x, y of the window."""
        self.run(["xdotool", "mousemove", "--window", wid, str(x), str(y), "click", "1"])

    # --- where a field is ----------------------------------------------------

    def grab(self, wid):
        """The window's picture as rows of RGB bytes, and its width."""
        path = os.path.join(self.root, "grab.ppm")
        self.run([self.fixture, "grab", wid, path])
        with open(path, "rb") as f:
            data = f.read()
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if not header:
            raise Failure("no picture of the window")
        width, height = int(header.group(1)), int(header.group(2))
        row = 3 * width
        pixels = data[header.end():]
        return width, [pixels[y * row:(y + 1) * row] for y in range(height)]

    def settled(self, wid):
        """The window's picture once two grabs in a row agree (drawn)."""
        last = [None]

        def test():
            now = self.grab(wid)
            same = now == last[0]
            last[0] = now
            return now if same else None
        return self.until(test, "the window drawn")

    def press_and_see(self, wid, *keys):
        """The keys, then a change of the window's picture larger than a
        button's: a button that its letter clicks is drawn down at once and
        clicks a moment later (Qt's animated click), and what the click
        brings (a row of a list, a list shown) is larger than that, or than
        the focus frame moving."""
        before = self.settled(wid)
        self.keys(*keys)
        self.until(lambda: len(self.changed(before, self.grab(wid))) > 3000,
                   "the window to change")

    @staticmethod
    def changed(first, second):
        """The pixels (x, y) two pictures of a window differ in."""
        width, rows = first
        out = set()
        for y, (a, b) in enumerate(zip(rows, second[1])):
            if a != b:
                out.update((x, y) for x in range(width) if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3])
        return out

    def locate(self, wid, to, after):
        """The middle of the field that the keys `to` move the focus to, from
        the field that has it; `after` then moves it on. The field is where
        the window's picture changes both as the focus comes (its frame
        drawn) and as it goes (its frame gone), the other two fields
        changing only once."""
        before = self.settled(wid)
        self.keys(*to)
        at = self.settled(wid)
        self.keys(*after)
        left = self.settled(wid)
        field = self.changed(before, at) & self.changed(at, left)
        if not field:
            raise Failure("no field found where the focus went")
        xs = [x for x, _ in field]
        ys = [y for _, y in field]
        return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2

    # --- window states -----------------------------------------------------

    def window(self, pattern):
        """The id of the shown, non-popup window whose name matches."""
        for wid, name, popup in self.windows():
            if not popup and re.search(pattern, name):
                return wid
        return None

    def wait_active(self, pattern):
        def test():
            wid = self.window(pattern)
            return wid if wid and self.active() == wid else None
        return self.until(test, "an active window " + pattern)

    def wait_gone(self, wid):
        self.until(lambda: all(w != wid for w, _, _ in self.windows()), "a window to go")

    def popups(self):
        return [wid for wid, _, popup in self.windows() if popup]

    def wait_popups(self, count):
        return self.until(lambda: len(self.popups()) == count or None,
                          "%d open menus" % count)

    def wait_message(self, known):
        """A message box: an active window of the program other than known."""
        def test():
            wid = self.active()
            if wid and wid not in known and any(w == wid for w, _, p in self.windows() if not p):
                return wid
            return None
        return self.until(test, "a message")

    # --- the program -------------------------------------------------------

    def prepare(self, year, month):
        out = self.run([self.fixture, "prepare", str(year), str(month)])
        return int(out.strip())

    def documents(self, firm):
        return self.run([self.fixture, "documents", str(firm)]).split()

    def forget(self):
        """The machine forgets its database folder (which keeps the database):
        the next start runs the install wizard. The folder."""
        return self.run([self.fixture, "forget"]).strip()

    def where(self):
        """The machine's database folder and "database" or "none"."""
        return self.run([self.fixture, "where"]).strip()

    def older(self):
        """A database folder of the generation before the current one, with
        an archive of today, in the default folder; the machine knows none.
        The folder."""
        return self.run([self.fixture, "older"]).strip()

    def bills(self, firm):
        return self.run([self.fixture, "bills", str(firm)]).split()

    def owners(self):
        return self.run([self.fixture, "owners"]).split()

    def payments(self, firm):
        return self.run([self.fixture, "payments", str(firm)]).split("\n")[:-1]

    def addresses(self):
        return self.run([self.fixture, "addresses"]).split("\n")[:-1]

    def shares(self):
        return self.run([self.fixture, "shares"]).split("\n")[:-1]

    def upgraded(self):
        """True when the machine's database folder is at the current
        generation."""
        folder, current = self.run([self.fixture, "generation"]).strip().split("|")
        return folder == current

    def texts(self, firm):
        return self.run([self.fixture, "texts", str(firm)]).split("\n")[:-1]

    def vatdates(self, firm):
        return self.run([self.fixture, "vatdates", str(firm)]).split()

    def titles(self):
        return self.run([self.fixture, "titles"]).split("\n")[:-1]

    def copied(self, *keys):
        """The keys (selecting a field's text), Ctrl+C, and the clipboard's
        text."""
        self.keys(*keys)
        self.keys("ctrl+c")
        return self.run([self.fixture, "clipboard"]).rstrip("\n")

    def wait_box(self, known):
        """A message box (named as the main window), not another dialog."""
        box = self.wait_message(known)
        name = (self.run(["xdotool", "getwindowname", box], check=False) or "").strip()
        if name != "Kalder VX":
            raise Failure("no message but " + name + "; " + self.describe())
        return box

    def other_window(self, pattern):
        """The id of a shown window of another program (the archiver) whose
        name matches."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                       check=False) or ""
        ids = out.split()
        return ids[0] if ids else None

    def wait_other_active(self, pattern):
        def test():
            wid = self.other_window(pattern)
            return wid if wid and self.active() == wid else None
        return self.until(test, "an active window " + pattern)

    def start_program(self):
        self.kalder = self.spawn([self.program])
        self.main = self.wait_active(r"^Kalder VX$")

    def start_wizard(self):
        """The program started without a database folder: its install wizard."""
        self.kalder = self.spawn([self.program])
        return self.wait_active(r"^Instalacja bazy danych Kalderów$")

    def new_owner(self, surname):
        """A new owner (F6, Ins): his sheet with the surname typed."""
        self.keys("F6", "Insert")
        sheet = self.wait_active(r"^Dane właściciela$")
        self.type(surname)
        return sheet

    def new_firm(self, name):
        """Firmy, Nowa... in the firm list; the question of the register
        answered with the bare "n" (Nie, no Alt); the sheet with the short
        name typed."""
        self.keys("alt+f")
        self.wait_popups(1)
        self.keys("Return")  # Nowa...
        self.wait_message([self.main])  # "Czy pobrać dane nowej firmy z rejestru REGON (GUS)?"
        self.keys("n")
        sheet = self.wait_active(r"^Edycja danych firmy$")
        self.type(name)
        return sheet

    def open_documents_window(self):
        """The firm list (F5), its firm's documents window of the working
        month."""
        self.keys("F5", "alt+o", "Return", "Return")  # Operacje, Dokumenty, Przegląd
        self.wait_active(r"^Wybierz miesiąc i rok$")
        self.keys("Return")
        self.until(lambda: self.active() == self.main, "the main window again")

    def open_documents(self):
        """The documents window and its new document."""
        self.open_documents_window()
        self.keys("alt+d", "Return")  # Dokument, Nowy...
        dialog = self.wait_active(r"^Zapis: ")
        # The posting menu opens by itself once the dialog is active.
        self.wait_popups(1)
        return dialog

    def open_new_document(self, year, month):
        """The database with its firm, the program, the entry of a new
        document of the firm's working month: the firm and the dialog."""
        firm = self.prepare(year, month)
        self.start_program()
        return firm, self.open_documents()

    def open_staff_menu(self):
        """Operacje (F5, Alt+O) and its Kadry i płace open."""
        self.keys("F5", "alt+o")
        self.wait_popups(1)
        self.keys(*(["Down"] * 10))  # from Dokumenty down to Kadry i płace
        self.keys("Return")
        self.wait_popups(2)

    def open_employees(self):
        """Kadry i płace, Pracownicy...: the employees' window active."""
        self.open_staff_menu()
        self.keys("Return")  # Pracownicy...
        self.until(lambda: not self.popups() and self.active() == self.main, "the employees")

    def open_new_bill(self, year, month, country="PL"):
        """The database with its firm and an employee of the country, the
        program, the employee's contracts (F5, Operacje, Kadry i płace,
        Pracownicy; Operacje, Umowy o dzieło i zlecenia) and a new bill (Ins):
        the firm and the dialog."""
        firm = self.prepare(year, month)
        self.run([self.fixture, "employee", str(firm), "Nowak", "Anna", "85031512375", country])
        self.start_program()
        self.open_employees()
        self.keys("alt+o")
        self.wait_popups(1)
        self.keys("Return")  # Umowy o dzieło i zlecenia...
        self.until(lambda: not self.popups() and self.active() == self.main, "the contracts")
        self.keys("Insert")
        return firm, self.wait_active(r"^Umowa( z nierezydentem)?$")

    def type_december_contract(self):
        """A new bill's contract signed and carried out in December 2026,
        whatever today is (the dialog proposes today): the bill's Data next."""
        self.keys("alt+o", "shift+Tab")  # Okres od, back to the contract's Data
        self.type("01.12.2026")
        self.keys("Tab")  # Okres od
        self.type("01.12.2026")
        self.keys("Tab")  # do
        self.type("31.12.2026")
        self.keys("Tab", "Tab")  # Miejsce, the bill's Data

    def enter(self, dialog, day_keys, number, net):
        """The day by its keys, the number (Alt+N) and the net amount of 23 %
        (Alt+A, "Kwota netto"), saved."""
        self.keys(*day_keys)
        self.keys("alt+n")
        self.type(number)
        self.keys("alt+a")
        self.type(net)
        self.save(dialog)

    def choose_kind(self, dialog, submenu_key, key, title):
        """A kind from the posting menu's first submenu ("Do księgi i
        rejestru VAT"), then the dialog named after it."""
        self.keys(submenu_key)
        self.wait_popups(2)
        self.keys(key)
        self.until(lambda: not self.popups() and self.window("^" + re.escape(title) + "$")
                   == dialog, "the dialog of " + title)

    def save(self, dialog):
        """Zapisz; each warning answered OK; the menu of the next document."""
        self.keys("alt+s")
        for _ in range(4):
            state = self.until(lambda: ("menu" if self.popups() else None) or
                               ("message" if self.active() not in (dialog, self.main, None)
                                else None), "the next document or a message")
            if state == "menu":
                return
            self.keys("Return")
            self.until(lambda: self.active() == dialog or self.popups(), "the dialog again")
        raise Failure("too many messages on saving; " + self.describe())

    def leave(self, dialog):
        """Esc on the menu and on the dialog: the documents are stored."""
        self.keys("Escape")
        self.until(lambda: not self.popups(), "the menu to close")
        self.keys("Escape")
        self.wait_gone(dialog)


# --- the cases ---------------------------------------------------------------

# A new document's kind is chosen from the menu that opens with the dialog;
# then its day is retyped (End, two Backspaces, "15": 15, not the 11 of a day
# written back as "1"), its number and its net amount typed and saved. Alt+N
# leads to the number and Alt+D, pressed twice, stays on the day.
def new_document_typed(s):
    firm, dialog = s.open_new_document(2026, 12)
    s.choose_kind(dialog, "i", "z", "Zapis: zakup towarów handlowych")
    s.keys("alt+n", "alt+d", "alt+d")
    s.enter(dialog, ["End", "BackSpace", "BackSpace", "1", "5"], "FZ/15", "200,5")
    s.leave(dialog)
    # 200,50 at 23 %: 46,115, rounded to 46,12.
    return firm, ["15|12|2026|FZ/15|200.50|46.12|246.62"]


# A day typed from a leading zero ("0", "5": the 5th, not the 15th), and a
# second digit that makes no day refused ("3", "2" in December), typing on.
def leading_zero_day(s):
    firm, dialog = s.open_new_document(2026, 12)
    s.choose_kind(dialog, "i", "z", "Zapis: zakup towarów handlowych")
    s.enter(dialog, ["ctrl+a", "0", "5"], "FZ/5", "12")
    s.choose_kind(dialog, "i", "s", "Zapis: sprzedaż towarów i usług")
    s.enter(dialog, ["ctrl+a", "3", "2", "1"], "FV/31", "1000")
    s.leave(dialog)
    # 12,00 at 23 %: 2,76; 1 000,00 at 23 %: 230,00.
    return firm, ["5|12|2026|FZ/5|12.00|2.76|14.76",
                  "31|12|2026|FV/31|1000.00|230.00|1230.00"]


# A first start: Enter goes on with the option the wizard's first page shows
# chosen ("Utworzenie nowej, pustej", where the focus starts), so the new
# database is made in the proposed folder once its making is confirmed.
def wizard_enter_keeps_the_chosen(s):
    wizard = s.start_wizard()
    s.keys("Return")  # Dalej
    s.keys("Return")  # Zakończ, in the proposed folder
    s.wait_message([wizard])  # "Podany katalog nie istnieje. Czy go utworzyć?"
    s.keys("Return")  # Tak
    # A message box is named as the main window: the wizard must be gone.
    s.wait_gone(wizard)
    s.main = s.wait_active(r"^Kalder VX$")
    return s.where(), os.path.join(s.env["XDG_DATA_HOME"], "Kalder", "Dane") + "|database"


# Up on the first page chooses "Podłączenie się do istniejącej bazy danych"
# (the option above the one the focus starts on), and Enter goes on with it:
# the folder typed is connected to, not refused as holding a database.
def wizard_up_connects(s):
    s.prepare(2026, 12)
    folder = s.forget()
    wizard = s.start_wizard()
    s.keys("Up", "Return")  # Podłączenie..., Dalej
    s.type(folder)
    s.keys("Return")  # Zakończ
    # Refused (a folder that holds a database is no place for a new one), the
    # wizard would stay with a message named as the main window.
    s.wait_gone(wizard)
    s.main = s.wait_active(r"^Kalder VX$")
    return s.where(), folder + "|database"


# The bill's date typed a digit short ("3112026", no date) is told on leaving it
# with Tab (a message comes; the field named "Data rachunku" in it), the
# field keeps the focus for the date typed over it; letters slipped over
# the bill's amount, selected by its Alt key, leave it as it was; the bill is
# stored with both.
def bill_date_and_amount_typed(s):
    firm, dialog = s.open_new_bill(2026, 12)
    s.type_december_contract()
    s.type("3112026")
    s.keys("Tab")
    s.wait_message([dialog])  # Niepoprawna data w polu "Data rachunku"
    s.keys("Return")
    s.until(lambda: s.active() == dialog, "the dialog again")
    s.type("31.12.2026")  # over the selected text
    s.keys("Tab", "alt+b")  # Kwota brutto rachunku
    s.type("3000")
    s.keys("Tab", "alt+b")
    s.type("xyz")
    s.keys("Tab", "Return")  # OK
    s.wait_gone(dialog)
    return lambda: s.bills(firm), ["31|12|2026|3000.00"]


# The bill's proposed date (today), clicked into where it stands (not
# selected by a key) and typed over in the ISO form: the date typed is
# taken, not the one shown kept.
def bill_date_clicked_and_typed_over(s):
    firm, dialog = s.open_new_bill(2026, 12)
    s.type_december_contract()
    s.keys("shift+Tab")  # Miejsce
    x, y = s.locate(dialog, ["Tab"], ["Tab"])  # the bill's Data, then Kwota
    s.click(dialog, x, y)
    s.type("2026-12-30")
    s.keys("Tab", "alt+b")  # Kwota brutto rachunku
    s.type("3000")
    s.keys("Tab", "Return")  # OK
    s.wait_gone(dialog)
    return lambda: s.bills(firm), ["30|12|2026|3000.00"]


# A new owner (F6, Ins) with a valid PESEL typed takes the birth date from
# it; OK stores both.
def owner_birth_date_from_pesel(s):
    s.prepare(2026, 12)
    s.start_program()
    sheet = s.new_owner("Nowak")
    s.keys("alt+e")  # PESEL
    s.type("85031512375")
    s.keys("Return")  # OK
    s.wait_gone(sheet)
    return lambda: s.owners(), ["Nowak|85031512375|15|3|1985"]


# A folder of the generation before the current one connected to in the wizard: "Nie" to
# the question whether today's archive was made starts the archiver, which
# archives the folder while the program ends; the connection is kept, so the
# next start asks again instead of showing the wizard, and "Tak" there
# upgrades the folder and opens it.
def wizard_no_to_the_archive_keeps_the_connection(s):
    folder = s.older()
    wizard = s.start_wizard()
    s.keys("Up", "Return")  # Podłączenie..., Dalej
    s.type(folder)
    s.keys("Return")  # Zakończ
    s.wait_message([wizard])  # "Baza danych wymaga zmiany struktury... Czy zrobiłeś taką kopię?"
    s.keys("alt+n")
    s.kalder.wait(WAIT)
    s.wait_other_active(r"^Zapisz archiwum$")
    s.keys("Return")  # the archive where the archiver proposes
    s.until(lambda: any(name.endswith(".kbak") for _, _, names in os.walk(s.env["XDG_DATA_HOME"])
                        for name in names), "the archive")
    s.wait_other_active(r"^Archiwizator$")
    s.keys("alt+F4")
    s.until(lambda: s.other_window(r"^Archiwizator$") is None, "the archiver to close")
    kept = s.where()
    # The next start: the question again, not the install wizard.
    s.kalder = s.spawn([s.program])
    question = s.wait_active(r"^Kalder VX$")
    if s.window(r"^Instalacja bazy danych Kalderów$"):
        raise Failure("the install wizard again; " + s.describe())
    s.keys("alt+t")  # Tak
    closing = s.wait_message([question])  # "Żeby modyfikacja bazy danych się powiodła..."
    s.keys("Return")  # OK
    s.wait_gone(closing)
    s.main = s.wait_active(r"^Kalder VX$")
    s.until(s.upgraded, "the upgraded folder")
    return kept, folder + "|database"


# Two new firms, the "Województwo" of each clicked into (found where its
# focus frame shows) and "mazowieckie" typed: stored as the list spells it,
# the second one too, where the first one's province is proposed selected
# for typing over (not "MAZOWIECKIEmazowieckie"). The register's question
# is answered with the bare "n", "Czy zapisać zmiany?" on Esc with the bare
# "t". A new owner, reaching the field by Tab with the proposed province
# selected, has a province outside the sixteen refused on OK, the field
# given back selected for the one typed over it.
def firms_and_owner_voivodeship(s):
    s.prepare(2026, 12)
    s.start_program()
    s.keys("F5")
    for name in ("Sklep Beta", "Sklep Gamma"):
        sheet = s.new_firm(name)
        s.keys("ctrl+Tab")  # Miejsce działalności, the focus on Kod kraju
        x, y = s.locate(sheet, ["alt+w"], ["Tab"])  # Województwo, then Powiat
        s.click(sheet, x, y)
        s.type("mazowieckie")
        s.keys("Escape")
        s.wait_message([sheet, s.main])  # Czy zapisać zmiany?
        s.keys("t")
        s.wait_gone(sheet)
        s.until(lambda: s.active() == s.main, "the firm list again")
    sheet = s.new_owner("Nowak")
    s.keys("ctrl+Tab")  # Miejsce zamieszkania, the focus on Kod kraju
    s.keys("Tab", "Tab", "Tab")  # the country's list, Kraj, Województwo
    s.type("mazowszee")
    s.keys("Return")  # OK
    s.wait_message([sheet, s.main])  # W polu "Województwo" trzeba podać jedno z 16 województw
    s.keys("Return")
    s.until(lambda: s.active() == sheet, "the sheet again")
    s.type("pomorskie")
    s.keys("Return")
    s.wait_gone(sheet)
    return s.addresses, ["firm|Sklep Alfa|", "firm|Sklep Beta|MAZOWIECKIE",
                         "firm|Sklep Gamma|MAZOWIECKIE", "owner|Nowak|POMORSKIE"]


# A payment of a sale (Płatności, Ins) whose date is typed a digit short
# ("2012026") is told on leaving it by Tab, and again when a click opens the
# form's list instead (the word comes once the list closes); typed right, the
# payment is stored with the document.
def payment_date_told(s):
    firm, dialog = s.open_new_document(2026, 12)
    s.choose_kind(dialog, "i", "s", "Zapis: sprzedaż towarów i usług")
    # Uregulowano na czas off (clicked a moment after its letter), the
    # payments shown; Termin płatności, Płatności.
    s.press_and_see(dialog, "alt+l")
    s.keys("Tab", "Tab", "Tab")
    s.keys("Insert")
    payment = s.wait_active(r"^Płatność$")
    x, y = s.locate(payment, ["alt+f"], ["alt+k"])  # Forma, then Kwota
    s.keys("alt+d", "ctrl+a")
    s.type("2012026")
    s.keys("Tab")
    s.wait_message([payment, dialog, s.main])  # Niepoprawna data w polu "Data"
    s.keys("Return")
    s.until(lambda: s.active() == payment, "the payment again")
    s.type("2012026")  # over the selected text
    s.click(payment, x, y)
    s.wait_popups(1)
    s.keys("Down", "Return")  # przelew
    s.wait_message([payment, dialog, s.main])
    s.keys("Return")
    s.until(lambda: s.active() == payment and not s.popups(), "the payment again")
    s.type("20.12.2026")
    s.keys("alt+k")
    s.type("123")
    s.keys("Return")  # OK
    s.wait_gone(payment)
    s.until(lambda: s.active() == dialog, "the document again")
    s.keys("alt+n")
    s.type("FV/20")
    s.keys("alt+a")
    s.type("100")
    s.save(dialog)
    s.leave(dialog)
    # 100,00 at 23 %: 123,00 gross, paid by transfer.
    return lambda: s.payments(firm), ["FV/20|20|12|2026|123.00|przelew"]


# The owner's share in the firm from a month typed as a whole date
# ("01.01.2026" in "od", a month field): the month of the date is taken.
def owner_share_month_typed(s):
    firm = s.prepare(2026, 12)
    s.start_program()
    sheet = s.new_owner("Nowak")
    s.keys("ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "ctrl+Tab")  # Udziały
    s.keys("Tab", "Tab")  # the firm, od
    s.type("01.01.2026")
    s.keys("Tab", "Tab")  # do, udział
    s.type("100")
    s.press_and_see(sheet, "alt+j")  # Dodaj: the share in the list
    s.keys("Return")  # OK
    s.wait_gone(sheet)
    return s.shares, ["Nowak|%d|1|2026|12|2050|100%%" % firm]


# A bonus of the employee's parameters (110 000,00 beside the pay of
# 4 806,00) shows in its field of the list's row, which the total counts:
# Ctrl+Enter opens the row, Alt+P leads to "Premia brutto", four Tabs to the
# first bonus (past the premium's code and its button, the bonus's name).
def payslip_row_shows_bonus(s):
    firm = s.prepare(2026, 12)
    employee = s.run([s.fixture, "employee", str(firm), "Nowak", "Anna", "85031512375"]).strip()
    s.run([s.fixture, "bonus", str(firm), employee, "2026", "12", "4806.00", "110000.00"])
    s.start_program()
    s.open_staff_menu()
    s.keys("l")  # Lista płac i składek ZUS...
    s.wait_active(r"^Wybierz miesiąc i rok$")
    s.keys("Return")
    s.until(lambda: not s.popups() and s.active() == s.main, "the payroll list")
    s.keys("ctrl+Return")
    row = s.wait_active(r"^Anna Nowak 85031512375$")
    bonus = s.copied("alt+p", "Tab", "Tab", "Tab", "Tab", "ctrl+a")
    s.keys("Escape")
    s.wait_gone(row)
    return re.sub(r"\s", "", bonus), "110000"


# The documents window of December 2025 stays open while the toolbar moves to
# 2026 (System, "Domyślny miesiąc i rok...", the year one down): a new
# document (Ctrl+D) asks which month it goes to; "n" adds none, "t" opens it
# in the window's month, where it is stored.
def documents_window_asks_its_own_month(s):
    firm = s.prepare(2025, 12)
    s.start_program()
    s.open_documents_window()  # GRU.2025
    s.keys("alt+s")
    s.wait_popups(1)
    s.keys(*(["Down"] * 9), "Return")  # from Firmy down to Domyślny miesiąc i rok...
    s.wait_active(r"^Wybierz miesiąc i rok$")
    s.keys("Tab", "Down", "Return")  # the year: 2026
    s.until(lambda: not s.popups() and s.active() == s.main, "the main window again")
    s.keys("ctrl+d")
    s.wait_box([s.main])  # "Okno dokumentów jest za GRU.2025, a na pasku poleceń wybrano GRU.2026..."
    s.keys("n")
    s.until(lambda: s.active() == s.main, "the main window again")
    if s.window(r"^Zapis: "):
        raise Failure("a document after no; " + s.describe())
    s.keys("ctrl+d")
    s.wait_box([s.main])
    s.keys("t")
    dialog = s.wait_active(r"^Zapis: ")
    s.wait_popups(1)
    s.choose_kind(dialog, "i", "z", "Zapis: zakup towarów handlowych")
    s.enter(dialog, ["ctrl+a", "1", "5"], "FZ/15", "100")
    s.leave(dialog)
    return firm, ["15|12|2025|FZ/15|100.00|23.00|123.00"]


# 40 characters typed into "opis" (the account's description, 35 at most;
# after "2. Konto", whose firm has no accounts, Tab leads there): the field
# keeps the first 35 and tells the rest (a note under it), and the document
# is stored with what the field shows.
def description_full_told(s):
    firm, dialog = s.open_new_document(2026, 12)
    s.choose_kind(dialog, "i", "z", "Zapis: zakup towarów handlowych")
    s.keys("alt+2")
    s.wait_box([dialog, s.main])  # "Firma nie ma przypisanego zestawu kont."
    s.keys("Return")
    s.until(lambda: s.active() == dialog, "the document again")
    s.keys("Tab")  # nr, opis
    s.type("Licencja oprogramowania (import usług) X")
    s.wait_popups(1)  # Tu można wpisać najwyżej 35 znaków.
    s.keys("alt+n")
    s.until(lambda: not s.popups(), "the note gone")
    s.type("FZ/7")
    s.keys("alt+a")
    s.type("100")
    s.save(dialog)
    s.leave(dialog)
    return lambda: s.texts(firm), ["FZ/7|Licencja oprogramowania (import usł"]


# A click into the owner's empty "Kod tytułu ubezpieczenia" (a mask of
# "9999 9 9", its middle found by its focus frame) starts at its first
# place: "057000" typed is taken whole.
def masked_field_click_starts_at_first(s):
    s.prepare(2026, 12)
    s.start_program()
    sheet = s.new_owner("Nowak")
    s.keys(*(["ctrl+Tab"] * 5))  # Ubezpieczenia, the focus on the code
    s.keys("Tab")
    x, y = s.locate(sheet, ["alt+k"], ["Tab"])  # the code, then its button
    s.click(sheet, x, y)
    s.type("057000")
    s.keys("Return")  # OK
    s.wait_gone(sheet)
    return s.titles, ["Nowak|057000"]


# "Data odliczenia VAT" (Alt+V) typed as "5.12" (the register month's
# year), "05122026" and "2026-12-05": each is the 5th of December 2026, shown
# as stored once the field is left (copied back from it), and stored so.
def date_forms_typed(s):
    firm, dialog = s.open_new_document(2026, 12)
    shown = []
    for number, typed in enumerate(["5.12", "05122026", "2026-12-05"], 1):
        s.choose_kind(dialog, "i", "z", "Zapis: zakup towarów handlowych")
        s.keys("alt+d", "ctrl+a", "1", "5")
        s.keys("alt+v", "ctrl+a")
        s.type(typed)
        s.keys("Tab")
        shown.append(s.copied("alt+v", "ctrl+a"))
        s.keys("alt+n")
        s.type("FZ/%d" % number)
        s.keys("alt+a")
        s.type("100")
        s.save(dialog)
    s.leave(dialog)
    if shown != ["05.12.2026"] * 3:
        raise Failure("shown: %s" % shown)
    return lambda: s.vatdates(firm), ["FZ/1|5|12|2026", "FZ/2|5|12|2026", "FZ/3|5|12|2026"]


# Ctrl+F4 closes the documents window: the window's picture changes, and
# Ctrl+D is the firm list's again (a new firm: the register's question), not
# a new document.
def documents_tab_closes_by_ctrl_f4(s):
    s.prepare(2026, 12)
    s.start_program()
    s.open_documents_window()
    s.press_and_see(s.main, "ctrl+F4")
    s.keys("ctrl+d")
    s.wait_box([s.main])  # "Czy pobrać dane nowej firmy z rejestru REGON (GUS)?"
    s.keys("n")
    sheet = s.wait_active(r"^Edycja danych firmy$")
    s.keys("Escape")
    s.wait_gone(sheet)
    return "closed", "closed"


# An OSS supply of December (Operacje, OSS, Rejestracja dokumentów..., the
# working month's quarter; Ins)
# to a consumer in Germany, invoiced in dollars: "usd" typed over the
# proposed EUR (Alt+L, Ctrl+A) is kept as USD, and its VAT of 19,00 at the
# rate chosen by its first digit gives the base of 100,00.
def oss_supply_currency_typed(s):
    firm = s.prepare(2026, 12)
    s.start_program()
    s.keys("F5", "alt+o")
    s.wait_popups(1)
    s.keys(*(["Down"] * 11))  # from Dokumenty down to OSS
    s.keys("Return")
    s.wait_popups(2)
    s.keys("Return")  # Rejestracja dokumentów...
    s.wait_active(r"^Wybierz kwartał i rok$")
    s.keys("Return")  # the working month's quarter
    s.until(lambda: not s.popups() and s.active() == s.main, "the OSS register")
    s.keys("ctrl+d")  # Tabela, Dopisz...
    dialog = s.wait_active(r"^Rejestracja OSS$")
    s.keys("alt+a", "ctrl+a")
    s.type("15.12.2026")
    s.keys("alt+r")
    s.type("DE")
    s.keys("Tab", "alt+l", "ctrl+a")
    s.type("usd")
    s.keys("alt+v")
    s.type("19")
    s.keys("alt+s")
    s.type("1")  # 19%
    s.keys("Return")  # OK
    s.wait_gone(dialog)
    return lambda: s.run([s.fixture, "oss", str(firm)]).split(), ["15|12|2026|DE|USD|19.00|100.00"]


# A care benefit (312) of five December days typed into the employee's
# breaks (Operacje, Przerwy i świadczenia...; Tabela, Dopisz...): the code
# brings its 80 %, and the care for another member of the family, chosen by
# Alt+P and two Downs, is stored with it.
def care_benefit_typed(s):
    firm = s.prepare(2026, 12)
    s.run([s.fixture, "employee", str(firm), "Nowak", "Anna", "85031512375"])
    s.start_program()
    s.open_employees()
    s.keys("alt+o")
    s.wait_popups(1)
    s.keys("p")  # Przerwy i świadczenia...
    s.until(lambda: not s.popups() and s.active() == s.main, "the breaks")
    s.keys("alt+t")
    s.wait_popups(1)
    s.keys("Return")  # Tabela, Dopisz...
    dialog = s.wait_active(r"^Przerwa lub świadczenie$")
    s.keys("alt+o", "ctrl+a")
    s.type("07.12.2026")
    s.keys("alt+d", "ctrl+a")
    s.type("11.12.2026")
    s.keys("alt+r")
    s.type("312")
    s.keys("alt+p", "Down", "Down")
    s.keys("Return")  # OK
    s.wait_gone(dialog)
    return lambda: s.run([s.fixture, "leaves", str(firm)]).split(), ["7.12|11.12|312|8000|2"]


# A bill of a resident of Ukraine (a non-resident's, 20 % of the revenue):
# its certificate of residence ticked by Alt+C (a click a moment later)
# brings the treaty's rate, where Tab leads and 10 is typed; the bill is
# stored with both and the tax of 10 % of 1 000,00.
def treaty_rate_typed(s):
    firm, dialog = s.open_new_bill(2026, 12, "UA")
    s.type_december_contract()
    s.type("31.12.2026")
    s.keys("Tab", "alt+b")  # Kwota brutto rachunku
    s.type("1000")
    s.keys("Tab")
    s.press_and_see(dialog, "alt+c")  # the certificate: the treaty's rate shown
    s.keys("Tab")  # the treaty's rate
    s.type("10")
    s.keys("Tab", "Return")  # OK
    s.wait_gone(dialog)
    return (lambda: s.run([s.fixture, "treatybills", str(firm)]).split(),
            ["1000.00|certyfikat|1000|100.00"])


# A document of the list opened as the menu says, "Edycja... Ctrl+Enter"
# (the main keyboard's Enter and the keypad's), and by a double click on its
# row, found where the cursor row's picture moves as Down goes to the second.
def document_opened_by_keys_and_double_click(s):
    firm, dialog = s.open_new_document(2026, 12)
    for day in ("1", "2"):
        s.choose_kind(dialog, "i", "z", "Zapis: zakup towarów handlowych")
        s.enter(dialog, ["ctrl+a", day], "FZ/" + day, "100")
    s.leave(dialog)
    s.until(lambda: s.active() == s.main, "the main window again")
    for keys in (["ctrl+Return"], ["ctrl+KP_Enter"]):
        s.keys(*keys)
        edited = s.wait_active(r"^Zapis: ")
        s.keys("Escape")
        s.wait_gone(edited)
        s.until(lambda: s.active() == s.main, "the main window again")
    s.keys("Home")
    first = s.settled(s.main)
    s.keys("Down")
    second = s.settled(s.main)
    width = first[0]
    # The list stands left of the document's form.
    rows = sorted({y for x, y in s.changed(first, second) if x < width // 3})
    if not rows:
        raise Failure("no row moved; " + s.describe())
    band = [rows[0]]
    for y in rows[1:]:
        if y - band[-1] > 2:
            break
        band.append(y)
    y = (band[0] + band[-1]) // 2
    s.run(["xdotool", "mousemove", "--window", s.main, str(width // 6), str(y),
           "click", "--repeat", "2", "--delay", "60", "1"])
    edited = s.wait_active(r"^Zapis: ")
    s.keys("Escape")
    s.wait_gone(edited)
    return firm, ["1|12|2026|FZ/1|100.00|23.00|123.00", "2|12|2026|FZ/2|100.00|23.00|123.00"]


CASES = {"new_document_typed": new_document_typed, "leading_zero_day": leading_zero_day,
         "wizard_enter_keeps_the_chosen": wizard_enter_keeps_the_chosen,
         "wizard_up_connects": wizard_up_connects,
         "wizard_no_to_the_archive_keeps_the_connection":
             wizard_no_to_the_archive_keeps_the_connection,
         "bill_date_and_amount_typed": bill_date_and_amount_typed,
         "owner_birth_date_from_pesel": owner_birth_date_from_pesel,
         "firms_and_owner_voivodeship": firms_and_owner_voivodeship,
         "payment_date_told": payment_date_told,
         "owner_share_month_typed": owner_share_month_typed,
         "payslip_row_shows_bonus": payslip_row_shows_bonus,
         "documents_window_asks_its_own_month": documents_window_asks_its_own_month,
         "description_full_told": description_full_told,
         "masked_field_click_starts_at_first": masked_field_click_starts_at_first,
         "date_forms_typed": date_forms_typed,
         "documents_tab_closes_by_ctrl_f4": documents_tab_closes_by_ctrl_f4,
         "oss_supply_currency_typed": oss_supply_currency_typed,
         "care_benefit_typed": care_benefit_typed,
         "treaty_rate_typed": treaty_rate_typed,
         "document_opened_by_keys_and_double_click": document_opened_by_keys_and_double_click,
         "bill_date_clicked_and_typed_over": bill_date_clicked_and_typed_over}


def main(argv):
    if len(argv) != 4 or argv[1] not in CASES:
        print(__doc__)
        return 2
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIP
    session = Session(argv[2], argv[3])
    try:
        session.start()
        firm, wanted = CASES[argv[1]](session)
        # The program is ended only after its window closed the series.
        session.kalder.terminate()
        session.kalder.wait(WAIT)
        # A case of documents names its firm; one of the wizard gives what it
        # found in place of the firm; another, what reads its records back.
        if isinstance(firm, int):
            stored = session.documents(firm)
        elif callable(firm):
            stored = firm()
        else:
            stored = firm
        if stored != wanted:
            print("stored:  %s\nwanted: %s" % (stored, wanted))
            return 1
        print("%s: 1 passed, 0 failed" % argv[1])
        return 0
    except (Failure, subprocess.TimeoutExpired) as e:
        print("%s: %s" % (argv[1], e))
        return 1
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
