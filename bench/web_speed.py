"""The page's speed in headless Chromium beside the native tool on the same machine: one
file of about 200 points respaced many times through window.tavelo (the median time of one
call), and the whole UIUC database chosen at once in the page (from the choice to the list,
progress bar and all), both methods. Figures go to bench/README.md.

    /usr/bin/python3 bench/web_speed.py [WEB [TOOL [AIRFOILS_DIR]]]"""

import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

root = pathlib.Path(__file__).resolve().parent.parent
web = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else root / "build-web").resolve()
tool = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else root / "build/cli/tavelo-respace").resolve()
sys.path.insert(0, str(root / "bench"))
from airfoils import airfoils_dir  # noqa: E402

airfoils = airfoils_dir(sys.argv[3] if len(sys.argv) > 3 else None, program="web_speed")
sample = airfoils / "uiuc/sc20010.dat"  # 205 points
database = sorted((airfoils / "uiuc").iterdir())

profile = tempfile.mkdtemp(prefix="tavelo-bench-")
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             f"--user-data-dir={profile}", "--window-size=1280,900"):
    options.add_argument(flag)
if os.geteuid() == 0:
    options.add_argument("--no-sandbox")
driver = webdriver.Chrome(options=options, service=Service(executable_path="/usr/bin/chromedriver"))
driver.set_script_timeout(600)
try:
    ready = lambda d: d.execute_script("return document.body.dataset.state") == "ready"
    for method in ("x", "contour"):
        driver.get((web / "index.html").as_uri())  # a new page: a file input keeps its files
        WebDriverWait(driver, 60).until(ready)
        times = driver.execute_async_script(
            """const [text, method, done] = arguments;
            (async () => {
                const times = [];
                for (let i = 0; i < 300; i++) {
                    const start = performance.now();
                    await tavelo.respace(text, {count: 161, method, format: 'dat'});
                    times.push(performance.now() - start);
                }
                done(times);
            })();""",
            sample.read_text(), method)
        print(f"page, one call, {sample.name}, method {method}: median "
              f"{statistics.median(times[50:]):.3f} ms, slowest {max(times[50:]):.3f} ms "
              "(performance.now() is coarsened to 0.1 ms)")

        Select(driver.find_element(By.ID, "method")).select_by_value(method)
        WebDriverWait(driver, 60).until(ready)
        driver.execute_script("document.body.dataset.state = 'loading'")
        start = time.monotonic()
        driver.find_element(By.ID, "files").send_keys("\n".join(str(p) for p in database))
        WebDriverWait(driver, 600, poll_frequency=0.05).until(ready)
        wall = time.monotonic() - start
        run = driver.execute_script("return window.taveloPage.lastRun")
        summary = driver.find_element(By.ID, "summary").text
        print(f"page, the database ({run['files']} files), method {method}: respaced in "
              f"{run['milliseconds'] / 1000:.2f} s, {wall:.2f} s from the choice to the list "
              f"({summary})")
finally:
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)

for method in ("x", "contour"):
    out = tempfile.mkdtemp(prefix="tavelo-bench-out-")
    start = time.monotonic()
    subprocess.run([str(tool), "-n", "161", "--method", method, "-f", "dat", "-j", "1", "-o", out,
                    *map(str, database)], capture_output=True, check=False)
    print(f"native tool, the database on one core (-j 1), method {method}: "
          f"{time.monotonic() - start:.2f} s")
    runs = []
    for _ in range(50):
        start = time.monotonic()
        subprocess.run([str(tool), "-n", "161", "--method", method, str(sample),
                        f"{out}/one.dat"], capture_output=True, check=False)
        runs.append(time.monotonic() - start)
    print(f"native tool, {sample.name} in its own process, method {method}: median "
          f"{statistics.median(runs) * 1000:.2f} ms")
    shutil.rmtree(out, ignore_errors=True)
