"""Builds the Python package tavelo with scikit-build, which runs the project's CMake build.

Install it, offline and with Debian's packages only (python3-skbuild, pybind11-dev,
python3-numpy):

    /usr/bin/python3 -m venv --system-site-packages .venv
    .venv/bin/pip install --no-build-isolation .
"""

import re
from pathlib import Path

from skbuild import setup

# The version is the CMake project's, written once.
version = re.search(r"project\(Tavelo VERSION ([0-9.]+)",
                    Path(__file__).with_name("CMakeLists.txt").read_text()).group(1)

setup(
    name="tavelo",
    version=version,
    description="Respacing of airfoil coordinates by the full-cosine law, numpy arrays in and out",
    long_description=Path(__file__).with_name("README.md").read_text(encoding="utf-8"),
    long_description_content_type="text/markdown",
    license="MIT",
    license_files=["LICENSE"],
    classifiers=[
        "License :: OSI Approved :: MIT License",
        "Programming Language :: C++",
        "Programming Language :: Python :: 3",
        "Topic :: Scientific/Engineering :: Physics",
    ],
    python_requires=">=3.9",
    install_requires=["numpy"],
    packages=["tavelo"],
    package_dir={"": "python"},
    package_data={"tavelo": ["__init__.pyi", "py.typed"]},
    cmake_install_dir="python",
    # -O2, as the tool and the program are built (RelWithDebInfo) but without debug information.
    cmake_args=["-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"],
    zip_safe=False,
)
