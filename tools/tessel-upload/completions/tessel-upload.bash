# bash completion for tessel-upload
_tessel_upload() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    -u|--user|-p|--password|-a|--album|--album-id|--create-album|--album-desc|--album-password|-t|--tags|-r|--retry|--service)
      return 0
      ;;
  esac
  if [[ $cur == -* ]]; then
    local options="-u --user -p --password --password-stdin --remember --forget --list-albums --quota
      -a --album --album-id --create-album --album-desc --album-password -t --tags --keep-original
      -y --yes -f --force -r --retry -n --dry-run --json --lines -q --quiet -v --verbose --service
      -h --help --version"
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return 0
  fi
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  compopt -o filenames 2>/dev/null
}
complete -F _tessel_upload tessel-upload
