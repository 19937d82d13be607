# bash completion for korvane-cli: global options, commands, each command's
# options and the values they take, and file names for texts and files.

_korvane_cli() {
  local cur prev words cword
  _init_completion || return

  local globals="--ini --set --workspace --yes --no --quiet -o --output --native --encoding --format
    --provenance -h --help --version"
  local commands="info search batch wordlist batchfreq compare collocates ngrams clusters advcolloc
    distribution tags workspace-save"
  local searching="--regex --tag --case-sensitive --skip-equal --sentence --heading --heading-pattern --left
    --right --max-hits --every"

  local values=""
  case $prev in
    --ini | -o | --output) _filedir; return ;;
    --workspace) _filedir '@(kws|KWS)'; return ;;
    --format) values="tsv json" ;;
    --encoding) values="utf-8 iso-8859-1 iso-8859-15 windows-1252 windows-1250 windows-1251" ;;
    --context) values="chars words lines sentence" ;;
    --suppress) values="tags pos words" ;;
    --scope) values="corpus files" ;;
    --step) values="2 5 10 20 25 33 50" ;;
    --keep) values="l,t,f,u l,t,f none" ;;
    --side) values="left right both" ;;
    --measures) values="mi mi3 t z ll dice logdice deltap logratio pctdiff bic" ;;
    --set | --heading | --heading-pattern | --left | --right | --max-hits | --every | --sort | --sort-tag | \
    --limit | --lines | --positions | --span | --size | --min-freq | --min-range | --min-log-ratio)
      return ;;
  esac
  if [[ -n $values ]]; then
    COMPREPLY=($(compgen -W "$values" -- "$cur"))
    return
  fi

  # The command is the first word that is neither an option nor its value.
  local i command=""
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      --ini | --set | --workspace | -o | --output | --encoding | --format) ((i++)) ;;
      -*) ;;
      *) command=${words[i]}; break ;;
    esac
  done

  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "$globals" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    fi
    return
  fi

  if [[ $cur == -* ]]; then
    local options=""
    case $command in
      info) options="--count" ;;
      search) options="$searching --context --sort --sort-tag --file-names --line-numbers --page-numbers
        --relative-lines --tracked-tags --labels --conceal-hits --conceal-collocates --suppress --limit
        --count --html" ;;
      batch) options="--append --html --regex --tag" ;;
      wordlist) options="--alpha --dispersion --lines --words-only" ;;
      batchfreq) options="--alpha" ;;
      compare) options="--sort --effect --min-log-ratio" ;;
      collocates) options="--measures --span --min-freq --sort" ;;
      ngrams) options="--size --min-freq --min-range --stop-list" ;;
      clusters) options="--size --side --min-freq --min-range --stop-list" ;;
      advcolloc) options="--positions --span" ;;
      distribution) options="$searching --scope --step" ;;
      workspace-save) options="--keep" ;;
    esac
    COMPREPLY=($(compgen -W "$options -o --output --native --encoding --format --provenance --quiet --yes --no" \
      -- "$cur"))
    return
  fi
  _filedir
}
complete -F _korvane_cli korvane-cli
