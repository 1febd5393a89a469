"""Writes tavelo/__init__.pyi, the type stub of the package, from its Python sources.

    PYTHONPATH=build/python python3 python/make_stub.py            # rewrites the stub
    PYTHONPATH=build/python python3 python/make_stub.py --check    # 1 when it is not up to date

The stub holds the public names of tavelo/__init__.py and tavelo/_errors.py with their type
hints and docstrings and no bodies, so that editors and type checkers show the same
documentation as help(); a default that is a constant of the package (n=DEFAULT_POINTS) is
written as its value, taken from the built package. The tests run the check.
"""

import ast
import pathlib
import sys

PACKAGE = pathlib.Path(__file__).resolve().parent / "tavelo"
HEADER = '''# The type stub of the tavelo package, made by python/make_stub.py from tavelo/__init__.py and
# tavelo/_errors.py: edit those and run the script again.
'''


# The type of each parameter of the public functions, by name (the runtime functions carry no
# annotations, so that help() shows their signatures as numpy's functions do), and of each
# function's value.
PARAMETERS = {
    "points": "npt.ArrayLike",
    "sections": "Iterable[npt.ArrayLike]",
    "n": "int",
    "method": "Method",
    "normalize": "bool",
    "threads": "Optional[int]",
    "refused": 'Literal["raise", "none"]',
    "check": "bool",
    "path": "PathLike",
    "title": "str",
    "reference": "npt.ArrayLike",
    "te_gap": "Optional[float]",
    "te_blend": "float",
    "chord": "Optional[float]",
    "format": "Optional[str]",
    "millimetres": "bool",
}
RETURNS = {
    "respace": "np.ndarray",
    "respace_many": "List[Optional[np.ndarray]]",
    "report": "Dict[str, Any]",
    "read": "Airfoil",
    "write_arf": "None",
    "write_dat": "None",
    "respace_like": "np.ndarray",
    "write": "None",
    "file_bytes": "bytes",
}


def default_text(default: ast.expr) -> str:
    """A default as the stub writes it: a constant as written, a constant of the package
    (n=DEFAULT_POINTS) by its value in the built package, which holds the C++ engine's."""
    if isinstance(default, ast.Constant):
        return ast.unparse(default)
    if isinstance(default, ast.Name):
        # The built package, not the sources beside this script, which have no engine.
        here = pathlib.Path(__file__).resolve().parent
        sys.path[:] = [p for p in sys.path if pathlib.Path(p or ".").resolve() != here]
        try:
            import tavelo
        except ImportError as error:
            raise SystemExit(f"make_stub: the value of {default.id} is the built package's: "
                             f"run with PYTHONPATH=build/python ({error})")
        value = getattr(tavelo, default.id)
        if isinstance(value, (int, float, str)):
            return repr(value)
    return "..."


def signature(function: ast.FunctionDef) -> str:
    """The function's line in the stub: its parameters typed, its defaults as written."""
    arguments = function.args.args
    defaults = [None] * (len(arguments) - len(function.args.defaults)) + function.args.defaults
    parts = []
    for argument, default in zip(arguments, defaults):
        if function.name.startswith("__"):
            text = ast.unparse(argument)
        elif argument.arg not in PARAMETERS:
            raise SystemExit(f"make_stub: no type for the parameter {argument.arg}")
        else:
            kind = PARAMETERS[argument.arg]
            if default is None and kind.startswith("Optional["):
                kind = kind[len("Optional["):-1]  # required where it has no default: format
            text = f"{argument.arg}: {kind}"
        if default is not None:
            text += f" = {default_text(default)}"
        parts.append(text)
    returns = function.returns and ast.unparse(function.returns)
    if not function.name.startswith("__"):
        if function.name not in RETURNS:
            raise SystemExit(f"make_stub: no type for the value of {function.name}")
        returns = RETURNS[function.name]
    line = f"def {function.name}({', '.join(parts)})" + (f" -> {returns}" if returns else "") + ":"
    if len(line) <= 100:
        return line
    inner = "".join(f"\n    {part}," for part in parts)
    return f"def {function.name}({inner}\n)" + (f" -> {returns}" if returns else "") + ":"


def docstring(node: ast.AST, indent: str) -> str:
    text = ast.get_docstring(node, clean=False)
    if text is None:
        raise SystemExit(f"make_stub: {getattr(node, 'name', 'the module')} has no docstring")
    text = text.replace("\\", "\\\\")
    return f'{indent}"""{text}"""\n'


def stub() -> str:
    init = ast.parse((PACKAGE / "__init__.py").read_text())
    errors = ast.parse((PACKAGE / "_errors.py").read_text())
    out = [HEADER, docstring(init, ""), "\n"]
    out.append("import os\nfrom typing import Any, Dict, Iterable, List, Literal, NamedTuple, "
               "Optional, Tuple, Union\n\nimport numpy as np\nimport numpy.typing as npt\n\n")
    out.append("__all__: List[str]\n__version__: str\n\n")
    for node in init.body:
        if isinstance(node, ast.AnnAssign):
            # The package's annotations name typing's names under private aliases.
            annotation = ast.unparse(node.annotation).replace("_Tuple", "Tuple")
            out.append(f"{ast.unparse(node.target)}: {annotation}\n")
    out.append('PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]\n')
    out.append('Method = Literal["x", "contour"]\n\n')
    for node in errors.body:
        if isinstance(node, ast.ClassDef):
            bases = ", ".join(ast.unparse(b) for b in node.bases)
            out.append(f"\nclass {node.name}({bases}):\n")
            out.append(docstring(node, "    "))
            for item in node.body:
                if isinstance(item, ast.AnnAssign):
                    out.append(f"    {ast.unparse(item.target)}: "
                               f"{ast.unparse(item.annotation)}\n")
            if node.name == "RefusedError":
                out.append("    message: str\n    remedy: Optional[str]\n    index: Optional[int]\n")
                for item in node.body:
                    if isinstance(item, ast.FunctionDef) and item.name in ("__init__", "__str__"):
                        out.append(f"    {signature(item)} ...\n")
    out.append("\n")
    for node in init.body:
        if isinstance(node, ast.FunctionDef) and not node.name.startswith("_"):
            out.append(f"\n{signature(node)}\n")
            out.append(docstring(node, "    "))
            out.append("    ...\n")
    return "".join(out)


def main() -> int:
    target = PACKAGE / "__init__.pyi"
    text = stub()
    if sys.argv[1:] == ["--check"]:
        if target.read_text() != text:
            print(f"make_stub: {target} is not up to date: run python3 {sys.argv[0]}",
                  file=sys.stderr)
            return 1
        return 0
    target.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
