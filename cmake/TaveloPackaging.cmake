# Man pages, bash completion and the Debian package.
