"""The page in headless Chromium, driven by Selenium: files loaded as a person loads them, the
choices made with the keyboard and the mouse, the downloads compared with what tavelo-respace
writes in every format, with the trailing-edge gap, its blend and the chord, the refusal and the
warnings with their remedies, zoom and pan, every control reached by Tab with its focus shown,
phone and desktop widths, from file:// and from a static host on 127.0.0.1.

    TAVELO_WEB=build-web TAVELO_TOOL=build/cli/tavelo-respace TAVELO_AIRFOILS_DIR=... \
        python3 -m pytest tests/web

TAVELO_WEB_SCREENSHOT names the PNG of the page to write (the README's picture)."""

import functools
import http.server
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import threading
import time
import zipfile

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
PAGE = pathlib.Path(os.environ.get("TAVELO_WEB", ROOT / "build-web")).resolve()
TOOL = pathlib.Path(os.environ.get("TAVELO_TOOL", ROOT / "build/cli/tavelo-respace")).resolve()
AIRFOILS = pathlib.Path(
    os.environ.get("TAVELO_AIRFOILS_DIR", ROOT.parent / "shared" / "airfoils")
).resolve()

REMEDY = {
    "contour": 'Choose the method "Cosine spacing along the contour": it can respace this file.',
    "normalize-or-contour": 'Turn on "Normalize" or choose the method "Cosine spacing along '
    'the contour": either can respace this file.',
    "x": 'Choose the method "Cosine spacing along x": it can respace this file.',
    "normalize": 'Turn on "Normalize": it can respace this file.',
    "normalize-or-x": 'Turn on "Normalize" or choose the method "Cosine spacing along x": '
    "either can respace this file.",
    "normalize-and-contour": 'Turn on "Normalize" and choose the method "Cosine spacing along '
    'the contour": together they can respace this file.',
    "normalize-and-x": 'Turn on "Normalize" and choose the method "Cosine spacing along x": '
    "together they can respace this file.",
}
POOR_FIT_REMEDY = (
    'The method "Cosine spacing along the contour" follows the curve through the points.'
)
TOOL_REMEDY = {
    "contour": ". Spaced along the contour (--method contour), it can be respaced",
    "normalize-or-contour": ". Normalized (--normalize) or spaced along the contour "
    "(--method contour), it can be respaced",
    "x": ". Spaced along x (--method x), it can be respaced",
    "normalize": ". Normalized (--normalize), it can be respaced",
    "normalize-or-x": ". Normalized (--normalize) or spaced along x (--method x), it can be "
    "respaced",
    "normalize-and-contour": ". Normalized and spaced along the contour (--normalize "
    "--method contour), it can be respaced",
    "normalize-and-x": ". Normalized and spaced along x (--normalize --method x), it can be "
    "respaced",
}
WARNING_TAIL = "; the spacing along the contour (--method contour) follows the curve"
# The page's boxes for what is done to the new points on their way out, and the tool's options.
FINISHING = {"te-gap": "--te-gap", "te-blend": "--te-blend", "chord": "--chord"}
# Written at full precision: the last digits of the platform's cos and exp show, as
# tests/web/full_precision.mjs says; .dat and .arf are compared byte for byte.
FULL_PRECISION = ("csv", "dxf", "svg")
NUMBER = re.compile(rb"(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)")


def same_file(fmt, page, tool_bytes):
    """The page's file is the tool's: byte for byte, or, at full precision, the same text with
    each number within 1e-12 of the tool's in units of the larger of 1 and the number."""
    if fmt not in FULL_PRECISION or page == tool_bytes:
        return page == tool_bytes
    a, b = NUMBER.split(page), NUMBER.split(tool_bytes)
    if len(a) != len(b) or a[0::2] != b[0::2]:
        return False
    return all(
        abs(float(u) - float(v)) <= 1e-12 * max(1.0, abs(float(u)), abs(float(v)))
        for u, v in zip(a[1::2], b[1::2])
    )


@pytest.fixture(scope="module")
def downloads():
    folder = pathlib.Path(tempfile.mkdtemp(prefix="tavelo-downloads-"))
    yield folder
    shutil.rmtree(folder, ignore_errors=True)


@pytest.fixture(scope="module")
def browser(downloads):
    assert (PAGE / "index.html").is_file(), f"{PAGE}/index.html is missing: make web"
    profile = tempfile.mkdtemp(prefix="tavelo-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in (
        "--headless",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        f"--user-data-dir={profile}",
        "--window-size=1280,900",
    ):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option(
        "prefs",
        {
            "download.default_directory": str(downloads),
            "download.prompt_for_download": False,
            "profile.default_content_setting_values.automatic_downloads": 1,
        },
    )
    service = ChromeService(executable_path="/usr/bin/chromedriver")
    driver = webdriver.Chrome(options=options, service=service)
    driver.execute_cdp_cmd(
        "Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)}
    )
    yield driver
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)


def open_page(driver, url=None):
    driver.get(url or (PAGE / "index.html").as_uri())
    wait_ready(driver)


def wait_ready(driver):
    WebDriverWait(driver, 60).until(
        lambda d: d.execute_script("return document.body.dataset.state") == "ready"
    )


def load(driver, paths):
    """Chooses files through the file input, as the "Choose coordinate files" button does."""
    driver.execute_script("document.body.dataset.state = 'loading'")
    driver.find_element(By.ID, "files").send_keys("\n".join(str(p) for p in paths))
    wait_ready(driver)


def choose(driver, count, method, normalize, fmt, finishing=None):
    """Sets the choices from the keyboard: the count and the finishing boxes typed (the gap
    before its blend, which takes input once a gap is given), the count entered, the rest by
    value."""
    folded = driver.find_element(By.ID, "finishing")
    if finishing and folded.get_attribute("open") is None:
        folded.find_element(By.TAG_NAME, "summary").send_keys(Keys.ENTER)
    for control in FINISHING if folded.get_attribute("open") is not None else ():
        field = driver.find_element(By.ID, control)
        if field.is_enabled():
            field.send_keys(Keys.CONTROL, "a", Keys.DELETE)
        if (finishing or {}).get(control):
            assert field.is_enabled(), control
            field.send_keys(finishing[control])
    box = driver.find_element(By.ID, "count")
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(count)
    Select(driver.find_element(By.ID, "method")).select_by_value(method)
    check = driver.find_element(By.ID, "normalize")
    if check.is_selected() != normalize:
        check.send_keys(Keys.SPACE)
    Select(driver.find_element(By.ID, "format")).select_by_value(fmt)
    driver.execute_script("document.body.dataset.state = 'asked'")
    box.send_keys(Keys.ENTER)
    wait_ready(driver)


def take_download(folder, name, timeout=30):
    target = folder / name
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if target.is_file() and not list(folder.glob("*.crdownload")):
            data = target.read_bytes()
            target.unlink()
            return data
        time.sleep(0.05)
    raise AssertionError(f"{name} was not downloaded; {sorted(p.name for p in folder.iterdir())}")


def tool(args, cwd):
    return subprocess.run([str(TOOL), *args], cwd=cwd, capture_output=True, check=False)


def tool_args(count, method, normalize, finishing=None):
    finished = [a for key, value in (finishing or {}).items() for a in (FINISHING[key], value)]
    return ["-n", count, "--method", method] + (["--normalize"] if normalize else []) + finished


# file, count text, method, normalize, format, and what the tool does with it; then the
# trailing-edge gap, its blend and the chord, when given.
CASES = [
    ("arf/naca0006.arf", "51", "x", False, "dat", "written"),
    ("uiuc/e387.dat", "81", "contour", False, "arf", "written"),
    ("wild/013_N0012_VSP.af", "40.5", "x", False, "arf", "warned"),
    ("dat/clarky.dat", "160", "contour", True, "dat", "written"),
    ("uiuc/HOR04.DAT", "160", "x", True, "arf", "written"),
    ("uiuc/naca4418.dat", "51", "x", False, "dat", "warned"),
    ("uiuc/HOR04.DAT", "51", "x", False, "dat", "refused"),
    ("uiuc/naca1.dat", "51", "contour", False, "arf", "refused"),
    ("arf/clarky.arf", "one", "x", False, "dat", "refused"),
    ("uiuc/e231.dat", "81", "x", False, "csv", "written", {"te-gap": "0.002"}),
    ("dat/clarky.dat", "61", "contour", True, "dxf", "written",
     {"te-gap": "0", "te-blend": "0.5", "chord": "150"}),
    ("arf/naca4412.arf", "51", "contour", False, "svg", "written", {"chord": "200"}),
    ("uiuc/e231.dat", "51", "x", False, "arf", "written", {"te-gap": "0.01", "te-blend": "1"}),
    ("uiuc/oa206.dat", "51", "contour", False, "dat", "refused", {"te-gap": "0"}),
    ("uiuc/e387.dat", "400", "contour", False, "dat", "warned on writing"),
]


@pytest.mark.parametrize(
    "case", CASES, ids=lambda c: f"{c[0]}-n{c[1]}-{c[2]}-{c[4]}" + "".join(
        f"-{k}{v}" for k, v in (c[6] if len(c) > 6 else {}).items()))
def test_a_file_is_respaced_as_the_tool_respaces_it(browser, downloads, case, tmp_path):
    name, count, method, normalize, fmt, outcome = case[:6]
    finishing = case[6] if len(case) > 6 else {}
    path = AIRFOILS / name
    open_page(browser)
    choose(browser, count, method, normalize, fmt, finishing)
    load(browser, [path])

    output = tmp_path / (path.stem + "." + fmt)
    said = tool(tool_args(count, method, normalize, finishing) + [path.name, str(output)], path.parent)
    lines = said.stderr.decode().replace(f"tavelo-respace: {output}:", f"tavelo-respace: {output.name}:").splitlines()
    message = browser.find_element(By.ID, "message")
    text = browser.find_element(By.ID, "message-text").text
    remedy = browser.find_element(By.ID, "message-remedy").text
    download = browser.find_element(By.ID, "download")

    if outcome == "refused":
        assert said.returncode != 0 and not output.exists()
        assert message.is_displayed() and "refused" in message.get_attribute("class")
        code = next((c for c, words in REMEDY.items() if words == remedy), "")
        assert remedy == REMEDY.get(code, "")
        assert lines == [f"tavelo-respace: {text}{TOOL_REMEDY.get(code, '')}"]
        assert not download.is_enabled()
        return

    assert said.returncode == 0, lines
    download.click()
    assert same_file(fmt, take_download(downloads, output.name), output.read_bytes())
    written = browser.find_element(By.ID, "message-write").text
    if outcome == "warned on writing":
        assert message.is_displayed() and text == "" and remedy == ""
        assert written.startswith("Warning: ")
        assert lines == [f"tavelo-respace: {output.name}: w{written[1:]}"]
    elif outcome == "warned":
        assert message.is_displayed() and "warned" in message.get_attribute("class")
        # The tool's reason as a sentence: its first letter a capital.
        assert text.startswith("Warning: ")
        core = text[len("Warning: ") :]
        assert lines == [
            f"tavelo-respace: {path.name}: warning: {core[0].lower()}{core[1:]}{WARNING_TAIL}"
        ]
        assert remedy == POOR_FIT_REMEDY
    else:
        assert lines == [] and not message.is_displayed()
    if outcome != "warned on writing":
        assert written == ""
    # The plot shows the points of both sets.
    assert browser.find_element(By.CSS_SELECTOR, "path.plot-input").get_attribute("d")
    assert browser.find_element(By.CSS_SELECTOR, "path.plot-new").get_attribute("d")


@pytest.mark.parametrize(
    "control, typed, said",
    [
        ("te-gap", "wide", 'The trailing-edge gap takes a number of chords from 0 up, not "wide"'),
        ("te-blend", "1.5", 'The trailing-edge blend takes a number from 0 to 1, not "1.5"'),
        ("chord", "-150", 'The chord takes a length above 0, not "-150"'),
    ],
)
def test_a_finishing_box_refuses_what_the_tool_refuses(browser, control, typed, said):
    open_page(browser)
    finishing = {control: typed} if control != "te-blend" else {"te-gap": "0.001", control: typed}
    choose(browser, "51", "x", False, "dat", finishing)
    load(browser, [AIRFOILS / "uiuc/e387.dat"])
    assert browser.find_element(By.ID, "message-text").text == said
    assert not browser.find_element(By.ID, "download").is_enabled()
    # The tool refuses the same value of its option before reading any file.
    option = FINISHING[control]
    extra = ["--te-gap", "0.001"] if control == "te-blend" else []
    refused = tool(["-n", "51", *extra, option, typed, "e387.dat", os.devnull], AIRFOILS / "uiuc")
    assert refused.returncode == 2 and f"{option} takes" in refused.stderr.decode()


def test_several_files_download_as_one_archive_of_the_tools_files(browser, downloads, tmp_path):
    names = ["uiuc/e387.dat", "uiuc/naca4418.dat", "uiuc/HOR04.DAT", "arf/e387.arf", "wild/022_e387.dat"]
    paths = [AIRFOILS / n for n in names]
    open_page(browser)
    choose(browser, "81", "x", False, "dat")
    load(browser, paths)
    assert browser.find_element(By.ID, "summary").text == "4 respaced, 4 with a warning, 1 refused"
    browser.find_element(By.ID, "download").click()
    archive = tmp_path / "page.zip"
    archive.write_bytes(take_download(downloads, "tavelo-respaced.zip"))

    expected = {}
    for i, path in enumerate(paths):
        out = tmp_path / f"tool{i}"
        tool(["-n", "81", "-f", "dat", "-o", str(out), path.name], path.parent)
        for written in out.iterdir():
            expected.setdefault(written.name, []).append(written.read_bytes())
    with zipfile.ZipFile(archive) as z:
        assert z.testzip() is None  # every entry's CRC-32 holds
        got = {i.filename: z.read(i) for i in z.infolist()}
    # Two inputs called e387: the second entry takes a number.
    assert sorted(got) == ["022_e387.dat", "e387-2.dat", "e387.dat", "naca4418.dat"]
    assert [got["e387.dat"], got["e387-2.dat"]] == expected["e387.dat"]
    assert got["naca4418.dat"] == expected["naca4418.dat"][0]
    assert got["022_e387.dat"] == expected["022_e387.dat"][0]
    assert "HOR04.dat" not in expected


def view(driver):
    data = driver.execute_script(
        "const d = document.getElementById('plot').dataset;"
        "return [Number(d.scale), Number(d.centreX), Number(d.centreY)];"
    )
    return tuple(data)


def test_the_plot_zooms_and_pans(browser):
    open_page(browser)
    load(browser, [AIRFOILS / "arf/naca0006.arf"])
    plot = browser.find_element(By.ID, "plot")
    fitted = view(browser)

    browser.find_element(By.ID, "zoom-in").click()
    browser.find_element(By.ID, "zoom-in").click()
    scale, cx, cy = view(browser)
    assert scale == pytest.approx(fitted[0] * 1.25**2) and (cx, cy) == pytest.approx(fitted[1:])
    browser.find_element(By.ID, "zoom-out").click()
    assert view(browser)[0] == pytest.approx(fitted[0] * 1.25)

    # A drag moves the picture with the pointer: the centre by the drag over the scale.
    before = view(browser)
    ActionChains(browser).move_to_element(plot).click_and_hold().move_by_offset(120, -60).release().perform()
    scale, cx, cy = view(browser)
    assert scale == pytest.approx(before[0])
    assert cx == pytest.approx(before[1] - 120 / scale, abs=1.5 / scale)
    assert cy == pytest.approx(before[2] - 60 / scale, abs=1.5 / scale)

    # The wheel zooms about the pointer: the chord point under it stays under it.
    before = view(browser)
    ActionChains(browser).scroll_from_origin(
        ScrollOrigin.from_element(plot, 100, 40), 0, -120
    ).perform()
    WebDriverWait(browser, 5).until(lambda d: view(d)[0] != before[0])
    scale, cx, cy = view(browser)
    assert scale == pytest.approx(before[0] * 1.25)
    # (to the pixel: the pointer stands on whole pixels from the centre of the plot)
    assert cx + 100 / scale == pytest.approx(before[1] + 100 / before[0], abs=1.5 / scale)
    assert cy - 40 / scale == pytest.approx(before[2] - 40 / before[0], abs=1.5 / scale)

    # The keyboard: + zooms, an arrow pans, 0 shows all again.
    plot.send_keys("+")
    assert view(browser)[0] == pytest.approx(scale * 1.25)
    before = view(browser)
    plot.send_keys(Keys.ARROW_LEFT)
    assert view(browser)[1] == pytest.approx(before[1] - 40 / before[0])
    plot.send_keys("0")
    assert view(browser) == pytest.approx(fitted)


def test_every_control_is_labelled_and_the_page_fits_a_phone(browser):
    unnamed_script = """
        return Array.from(document.querySelectorAll('input, select, button, svg[tabindex]'))
            .filter(e => !(e.labels && e.labels.length) && !e.getAttribute('aria-label')
                         && !e.textContent.trim())
            .map(e => e.outerHTML);
    """
    for width, height in ((1280, 900), (375, 812)):
        browser.set_window_size(width, height)
        open_page(browser)
        load(browser, [AIRFOILS / "uiuc/naca4418.dat"])
        assert browser.execute_script(unnamed_script) == []
        assert not browser.find_element(By.ID, "progress-box").is_displayed()
        overflow = browser.execute_script(
            "return document.documentElement.scrollWidth - document.documentElement.clientWidth"
        )
        assert overflow <= 0, f"{overflow} px wider than a {width} px window"
        for control in ("count", "method", "format", "download", "plot", "zoom-in"):
            assert browser.find_element(By.ID, control).is_displayed(), control
        if width == 1280 and os.environ.get("TAVELO_WEB_SCREENSHOT"):
            browser.save_screenshot(os.environ["TAVELO_WEB_SCREENSHOT"])
    browser.set_window_size(1280, 900)


# Each control in the order Tab reaches it, once two files are loaded and the folded boxes
# opened (the blend box takes input once a gap is given).
TAB_ORDER = [
    "files", "count", "method", "normalize", "summary", "te-gap", "te-blend", "chord", "format",
    "respace", "download", "file:e387.dat", "file:naca4418.dat", "zoom-in", "zoom-out",
    "zoom-fit", "plot",
]
FOCUSED = """
    const e = document.activeElement;
    // The file input stands behind its label, which shows its focus.
    const shown = e.type === 'file' ? document.querySelector('.drop .button') : e;
    const style = getComputedStyle(shown);
    const name = e.closest('#file-list') ? 'file:' + e.firstChild.textContent
        : e.id || e.tagName.toLowerCase();
    return [name, style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2];
"""


def test_tab_reaches_every_control_in_order_and_shows_where_it_is(browser):
    open_page(browser)
    load(browser, [AIRFOILS / "uiuc/e387.dat", AIRFOILS / "uiuc/naca4418.dat"])
    browser.find_element(By.CSS_SELECTOR, "#finishing summary").send_keys(Keys.ENTER)
    browser.find_element(By.ID, "te-gap").send_keys("0.002")
    # A click on the heading starts the walk at the top of the page.
    browser.find_element(By.TAG_NAME, "h1").click()
    reached = []
    for _ in range(len(TAB_ORDER)):
        ActionChains(browser).send_keys(Keys.TAB).perform()
        name, ringed = browser.execute_script(FOCUSED)
        assert ringed, f"{name} shows no focus"
        reached.append(name)
    assert reached == TAB_ORDER


class _Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def test_the_page_works_from_a_static_host(browser, downloads, tmp_path):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(_Quiet, directory=str(PAGE))
    )
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        open_page(browser, f"http://127.0.0.1:{server.server_address[1]}/index.html")
        # The scripting interface: the tool's bytes, and a refusal with its remedy.
        path = AIRFOILS / "uiuc/e387.dat"
        result = browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "tavelo.respace(arguments[0], {count: 61, method: 'contour', format: 'arf'})"
            ".then(r => done([r.ok, r.output, r.warning]));",
            path.read_text(),
        )
        out = tmp_path / "e387.arf"
        tool(["-n", "61", "--method", "contour", path.name, str(out)], path.parent)
        with open(out, newline="", encoding="utf-8") as written:
            assert result == [True, written.read(), ""]
        # The trailing-edge gap, its blend and the chord as numbers, in a format at full
        # precision.
        finished = browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "tavelo.respace(arguments[0], {count: 61, method: 'contour', format: 'csv',"
            " teGap: 0.002, teBlend: 0.5, chord: 150}).then(r => done([r.ok, r.output]));",
            path.read_text(),
        )
        out = tmp_path / "e387.csv"
        tool(["-n", "61", "--method", "contour", "--te-gap", "0.002", "--te-blend", "0.5",
              "--chord", "150", path.name, str(out)], path.parent)
        assert finished[0] and same_file("csv", finished[1].encode(), out.read_bytes())
        # A blend without a gap is refused, as the tool refuses --te-blend without --te-gap.
        alone = browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "tavelo.respace(arguments[0], {teBlend: 0.5}).then(r => done([r.ok, r.reason]));",
            path.read_text(),
        )
        assert alone == [False, "The trailing-edge blend goes with a trailing-edge gap: give both"]
        blend_alone = tool(["--te-blend", "0.5", path.name, os.devnull], path.parent)
        assert blend_alone.returncode == 2
        assert "--te-blend goes with --te-gap" in blend_alone.stderr.decode()
        # The formats offered are the tool's, in the order of its help.
        helped = tool(["--help"], tmp_path).stdout.decode()
        names = re.findall(r"^ {18}(\w+) +\.\w+, ", helped, re.MULTILINE)
        offered = browser.execute_script("return tavelo.formats.map(f => f.name)")
        shown = [o.get_attribute("value") for o in Select(browser.find_element(By.ID, "format")).options]
        assert offered == shown == names and "csv" in names and "dxf" in names
        refused = browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "tavelo.respace(arguments[0], {name: 'HOR04.DAT'}).then(r => done([r.ok, r.reason, r.remedy]));",
            (AIRFOILS / "uiuc/HOR04.DAT").read_text(),
        )
        assert refused[0] is False
        assert refused[1].startswith("HOR04.DAT: Point 1 (line 63) lies at x = 1.00002")
        assert refused[2] == REMEDY["normalize-or-contour"]
    finally:
        server.shutdown()
        server.server_close()
