"""The package as a user meets it: its documentation, its type stub, its examples, and the
quality report beside the tool's."""

import ast
import doctest
import inspect
import pydoc
import re
import sys

import pytest

import tavelo
from conftest import SOURCE, airfoil, run

PUBLIC_FUNCTIONS = ["respace", "respace_many", "respace_like", "report", "read", "write",
                    "write_arf", "write_dat", "file_bytes"]


def test_the_examples_in_the_docstrings_run():
    results = doctest.testmod(tavelo, optionflags=doctest.ELLIPSIS, raise_on_error=False)
    assert results.failed == 0
    # Every public function shows an example.
    examples = {test.name.split(".")[-1] for test in doctest.DocTestFinder().find(tavelo)
                if test.examples}
    assert set(PUBLIC_FUNCTIONS) <= examples


@pytest.mark.parametrize("name", PUBLIC_FUNCTIONS)
def test_help_reads_like_numpys(name):
    function = getattr(tavelo, name)
    text = pydoc.render_doc(function, renderer=pydoc.plaintext)
    # The signature as numpy's functions show it: names and defaults, no annotations.
    assert f"\n{name}({', '.join(inspect.signature(function).parameters)}" in \
        re.sub(r"=[^,)]+", "", text)
    assert ": " not in str(inspect.signature(function))
    doc = inspect.getdoc(function)
    summary, _, rest = doc.partition("\n\n")
    assert "\n" not in summary and summary.endswith(".")
    sections = re.findall(r"^(\w[\w ]*)\n-+$", rest, flags=re.M)
    assert sections[0] == "Parameters" and "Examples" in sections
    assert ("Returns" in sections) == (name not in ("write", "write_arf", "write_dat"))
    assert "Raises" in sections
    # Every parameter is described under Parameters.
    described = re.findall(r"^(\w+) : ", rest, flags=re.M)
    assert list(inspect.signature(function).parameters) == described[:len(
        inspect.signature(function).parameters)]


def test_the_type_stub_is_up_to_date_and_agrees_with_the_package():
    out = run(sys.executable, str(SOURCE / "python" / "make_stub.py"), "--check")
    assert out.returncode == 0, out.stderr
    stub = ast.parse((SOURCE / "python" / "tavelo" / "__init__.pyi").read_text())
    functions = {node.name: node for node in stub.body if isinstance(node, ast.FunctionDef)}
    assert sorted(functions) == sorted(PUBLIC_FUNCTIONS)
    for name, node in functions.items():
        function = getattr(tavelo, name)
        assert ast.get_docstring(node) == inspect.getdoc(function)
        parameters = inspect.signature(function).parameters
        assert [a.arg for a in node.args.args] == list(parameters)
        assert all(a.annotation is not None for a in node.args.args) and node.returns
        # Every default as the function has it, the package's constants by their values
        # (n: int = 51), so that an editor shows what a call without it gets.
        defaults = dict(zip([a.arg for a in node.args.args][-len(node.args.defaults):],
                            node.args.defaults)) if node.args.defaults else {}
        assert {key: ast.literal_eval(value) for key, value in defaults.items()} == \
            {key: p.default for key, p in parameters.items() if p.default is not p.empty}
    names = {node.target.id for node in stub.body
             if isinstance(node, ast.AnnAssign) and not node.target.id.startswith("__")}
    names |= {node.name for node in stub.body if isinstance(node, ast.ClassDef)}
    assert set(tavelo.__all__) == names | set(functions)
    assert "    n: int = 51,\n" in (SOURCE / "python" / "tavelo" / "__init__.pyi").read_text()


def test_the_namespace_holds_only_the_packages_own_names():
    # The public names are those of __all__; the modules the package uses stand under private
    # names, and its classes and functions say they are the package's.
    public = {name for name in vars(tavelo) if not name.startswith("_")}
    assert public == set(tavelo.__all__)
    for name in PUBLIC_FUNCTIONS + ["Airfoil", "FileFormat", "PoorPanelsWarning",
                                    "RefusedError"]:
        assert getattr(tavelo, name).__module__.startswith("tavelo")
    assert set(dir(tavelo)) - public <= {
        "__all__", "__annotations__", "__builtins__", "__cached__", "__doc__", "__file__",
        "__loader__", "__name__", "__package__", "__path__", "__spec__", "__version__",
        "_errno", "_errors", "_format_of", "_np", "_os", "_raise_os_error", "_stat", "_tavelo",
        "_Tuple", "_warn", "_warn_poor_panels", "_warnings", "_write"}


@pytest.mark.parametrize("arguments, options", [
    (dict(n=81), ["-n", "81"]),
    (dict(n=160, method="contour"), ["-n", "160", "--method", "contour"]),
    (dict(n=51, method="contour", normalize=True), ["--method", "contour", "--normalize"]),
    (dict(n=81, normalize=True), ["-n", "81", "--normalize"]),
    (dict(n=81, method="contour", te_gap=0.004, te_blend=0.5, chord=150),
     ["-n", "81", "--method", "contour", "--te-gap", "0.004", "--te-blend", "0.5", "--chord",
      "150"]),
])
@pytest.mark.parametrize("name", ["dat/e387.dat", "dat/n0012.dat", "arf/naca4412.arf",
                                  "dat/HS1430.DAT", "arf/e664ex.arf"])
def test_report_gives_the_fields_of_the_tools_report(name, arguments, options, tool, tmp_path):
    path = airfoil(name)
    out = run(tool, "--report", *options, str(path), str(tmp_path / "out.dat"))
    try:
        fields = tavelo.report(tavelo.read(path).points, **arguments)
    except tavelo.RefusedError:
        assert out.returncode == 1 and out.stdout == ""
        return
    assert out.returncode == 0, out.stderr
    line = out.stdout.strip()
    assert line.endswith(f" file={path}")
    tool_fields = dict(field.split("=", 1) for field in line.split(" file=")[0].split(" "))
    assert list(tool_fields) == list(fields)
    for key, text in tool_fields.items():
        value = fields[key]
        if text == "none":
            assert value is None, key
        elif isinstance(value, bool):
            assert text == ("yes" if value else "no"), key
        elif isinstance(value, str):
            assert text == value, key
        elif isinstance(value, int):
            assert int(text) == value, key
        else:
            # The tool writes nine significant digits.
            assert f"{value:.9g}" == text, key
    # poor_fit is the tool's warning of poor panels, given for the spacing along x alone.
    assert fields["poor_fit"] == (": warning: " in out.stderr)
    assert not fields["poor_fit"] or fields["method"] == "x"
