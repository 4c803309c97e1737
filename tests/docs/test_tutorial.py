"""docs/tutorial.md and its scripts agree: the page quotes every script of
docs/tutorial/ as it is, with the command that runs it; the scripts run
(through scripts/tutorial, as from the project root) and make every picture
the page shows, and no other; and the output the page quotes is the output
they print."""
import re

import pytest

from docs_checks import ROOT, pictures, run_script

PAGE = (ROOT / "docs" / "tutorial.md").read_text()
SCRIPTS = sorted(f"docs/tutorial/{p.name}" for p in (ROOT / "docs" / "tutorial").iterdir()
                 if p.suffix in (".batch", ".py"))


def quoted(kind):
    """{path: text} of the fenced blocks that follow a `<!-- KIND: PATH -->` line."""
    blocks = re.findall(rf"^<!-- {kind}: (\S+) -->\n```[^\n]*\n(.*?)^```$", PAGE, re.M | re.S)
    paths = [path for path, _ in blocks]
    assert len(paths) == len(set(paths)), f"a {kind} is quoted twice: {paths}"
    return dict(blocks)


@pytest.fixture(scope="module")
def tutorial_run(tmp_path_factory):
    """The pictures folder and {script: its standard output} of one run."""
    out = tmp_path_factory.mktemp("pictures")
    printed = re.split(r"^==> (\S+) <==\n", run_script("tutorial", out).stdout, flags=re.M)
    return out, dict(zip(printed[1::2], printed[2::2]))


def test_page_quotes_every_script_as_it_is():
    scripts = quoted("script")
    assert sorted(scripts) == SCRIPTS
    for path, text in scripts.items():
        assert text == (ROOT / path).read_text(), f"{path} differs from its quote"


def test_page_gives_the_command_of_every_script():
    for path in SCRIPTS:
        runner = "/usr/bin/python3" if path.endswith(".py") else "build/default/app/batch/polyfold-batch"
        assert re.search(rf"^(\S+=\S+ )?{re.escape(runner)} {re.escape(path)}$", PAGE, re.M), path


def test_scripts_make_the_pictures_the_page_shows(tutorial_run):
    out, _ = tutorial_run
    made = pictures(out)
    assert set(made) == set(re.findall(r"\(tutorial/pictures/([\w-]+\.png)\)", PAGE))
    assert made == pictures(ROOT / "docs" / "tutorial" / "pictures")


def test_page_quotes_the_output_as_printed(tutorial_run):
    _, printed = tutorial_run
    assert sorted(printed) == SCRIPTS
    for path, text in quoted("output").items():
        assert printed[path] == text, f"the output of {path} differs from its quote"
